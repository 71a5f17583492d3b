#pragma once

#include <any>

#include "engine/object/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "ui/UIBase.h"

namespace engine {
class ComponentRegistry;
}

// The settings window behind the HUD's setting button: music and effect volume, the language, mute,
// full screen, and the keys of the keyboard. Every change applies at once and stays in the profile
// (SoundSettings, LanguageSettings); M mutes from anywhere, so the window follows the profile while
// it is open. The language row holds one button per language, named by its code ("en", "zh"); the
// current one is drawn as the primary button.
class SettingPanel : public UIBase {
 public:
  // The kind, with the fields its template may set.
  static void Register(engine::ComponentRegistry& registry);
  engine::Handle<engine::Slider> musicSlider;
  engine::Handle<engine::Slider> effectSlider;
  engine::Handle<engine::Toggle> muteToggle;
  engine::Handle<engine::Toggle> fullscreenToggle;
  engine::Handle<engine::Button> closeBtn;
  engine::Handle<engine::Node> languageRow;

  void Init() override;
  void Open(const std::any& data) override;
  void LateUpdate() override;

 private:
  // The widgets from the profile and the window, without running their handlers.
  void ShowSettings();
};
