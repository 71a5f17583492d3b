#pragma once

#include <any>

#include "engine/object/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "ui/UIBase.h"

// The settings window behind the HUD's setting button: music and effect volume, mute, full screen,
// and the keys of the keyboard. Every change applies at once and stays in the profile
// (SoundSettings); M mutes from anywhere, so the window follows the profile while it is open.
class SettingPanel : public UIBase {
 public:
  engine::Handle<engine::Slider> musicSlider;
  engine::Handle<engine::Slider> effectSlider;
  engine::Handle<engine::Toggle> muteToggle;
  engine::Handle<engine::Toggle> fullscreenToggle;
  engine::Handle<engine::Button> closeBtn;

  void Init() override;
  void Open(const std::any& data) override;
  void LateUpdate() override;

 private:
  // The widgets from the profile and the window, without running their handlers.
  void ShowSettings();
};
