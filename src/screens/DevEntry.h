#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace engine {
class ComponentRegistry;
}

// The developer entry screen: one button per exercise of the framework (sound and music,
// particle and animated effects, the network time, the slots, confirm and GM windows, the
// scene change, pooled objects with a delayed call). Its buttons are the children of `buttons`,
// found by name.
class DevEntry : public engine::Component {
 public:
  // The kind, with the fields its template may set.
  static void Register(engine::ComponentRegistry& registry);
  // The template the pool exercise takes from the pool.
  static constexpr const char* kPoolTemplate = "RedPoint";
  static constexpr int kPoolTake = 3;
  static constexpr float kPoolReturnSeconds = 1.5f;
  // What the sound rows say when no sound device could be opened.
  static constexpr const char* kNoDevice = "没有声音设备 no sound device";
  // The network time's row while the setting "time_url" is empty.
  static constexpr const char* kNoTimeAddress = "网络时间: 未设置地址 No time address set";

  engine::Handle<engine::Node> buttons;
  engine::Handle<engine::Label> netTimeText;
  engine::Handle<engine::Label> poolText;
  engine::Handle<engine::Label> statusText;
  engine::Handle<engine::Label> musicText;
  // Where the effects play, and the pooled objects line up.
  engine::Handle<engine::Node> effectStage;
  engine::Handle<engine::Node> poolRow;

  void OnCreate() override;
  void Update() override;

  // The time stamp of a time-stamp reply {"data": {"t": N or "N"}}; nothing, with a short reason,
  // for a reply that is not JSON or lacks data.t as a whole number.
  static std::optional<int64_t> ReadTimeStamp(const std::string& reply, std::string& why);

 private:
  void Bind(const char* name, void (DevEntry::*action)());
  void PlaySound();
  void ToggleMusic();
  void PlaySnow();
  void PlaySmoke();
  void FetchTime();
  void OpenSlots();
  void OpenConfirm();
  void OpenGM();
  void ChangeScene();
  void TakePooled();
  void OpenWidgets();
  void SetStatus(const std::string& text);
  void RefreshPool();

  bool musicOn_ = false;
  std::vector<engine::Handle<engine::Node>> taken_;
  int pendingCalls_ = 0;
  std::string poolShown_;
};
