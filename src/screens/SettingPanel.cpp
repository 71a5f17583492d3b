/*
 * Ties the settings window's widgets to the sound, display and language settings in both
 * directions. Init attaches listeners that write a user's change straight to the setting;
 * ShowSettings copies the settings back into the widgets, on Open and in every LateUpdate. The
 * copy back uses the setters without notification, so it does not set off the listeners again. The
 * window keeps no values of its own, and a widget the template leaves unbound is skipped.
 */
#include "screens/SettingPanel.h"

#include "engine/loop/App.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "player/LanguageSettings.h"
#include "player/SoundSettings.h"
#include "res/GameSounds.h"
#include "res/Lang.h"
#include "res/ResourceMgr.h"

namespace {

engine::App* TheApp() {
  return engine::App::Current();
}

// The setting is narrowed to float before comparing. A double 0.7 differs from the float 0.7, so
// without the cast the slider would look changed, and be set again, on every frame.
void ShowValue(engine::Slider* slider, double value) {
  if (slider != nullptr && slider->Value() != static_cast<float>(value))
    slider->SetValueWithoutNotify(static_cast<float>(value));
}

}  // namespace

void SettingPanel::Init() {
  UIBase::Init();
  if (engine::Slider* slider = musicSlider.Get())
    slider->onValueChanged.Add([](float value) { SoundSettings::SetBgVolume(value); });
  if (engine::Slider* slider = effectSlider.Get())
    slider->onValueChanged.Add([](float value) { SoundSettings::SetEffectVolume(value); });
  if (engine::Toggle* toggle = muteToggle.Get())
    toggle->onValueChanged.Add([](bool on) {
      SoundSettings::SetMute(on);
      GameSounds::Play(GameSounds::kButton);
    });
  if (engine::Toggle* toggle = fullscreenToggle.Get())
    toggle->onValueChanged.Add([](bool on) {
      if (engine::App* app = TheApp())
        app->SetFullscreen(on);
      GameSounds::Play(GameSounds::kButton);
    });
  if (engine::Button* button = closeBtn.Get())
    button->onClick.Add([this] {
      GameSounds::Play(GameSounds::kButton);
      Close();
    });
  engine::Node* row = languageRow.Get();
  for (size_t i = 0; row != nullptr && i < row->ChildCount(); ++i) {
    engine::Node& choice = *row->Child(i);
    if (auto* button = choice.GetComponent<engine::Button>())
      button->onClick.Add([code = choice.Name()] {
        GameSounds::Play(GameSounds::kButton);
        LanguageSettings::Set(code);
      });
  }
}

void SettingPanel::Open(const std::any& data) {
  UIBase::Open(data);
  ShowSettings();
}

// Polling picks up changes made outside this window, such as a language or fullscreen switch,
// without subscribing to anything.
void SettingPanel::LateUpdate() {
  ShowSettings();
}

void SettingPanel::ShowSettings() {
  ShowValue(musicSlider.Get(), SoundSettings::BgVolume());
  ShowValue(effectSlider.Get(), SoundSettings::EffectVolume());
  if (engine::Toggle* toggle = muteToggle.Get();
      toggle != nullptr && toggle->IsOn() != SoundSettings::IsMute())
    toggle->SetIsOnWithoutNotify(SoundSettings::IsMute());
  const engine::App* app = TheApp();
  // Reads the app's actual state, so if a requested switch does not take effect, the toggle goes
  // back.
  if (engine::Toggle* toggle = fullscreenToggle.Get();
      toggle != nullptr && app != nullptr && toggle->IsOn() != app->Fullscreen())
    toggle->SetIsOnWithoutNotify(app->Fullscreen());
  engine::Node* row = languageRow.Get();
  for (size_t i = 0; row != nullptr && i < row->ChildCount(); ++i) {
    engine::Node& choice = *row->Child(i);
    auto* image = choice.GetComponent<engine::Image>();
    const char* sprite = choice.Name() == Lang::Current() ? "button" : "button_secondary";
    // The name check limits the sprite lookup to the choices whose look has to change. After a
    // switch from one language to another, that is two children: the old choice and the new one.
    if (image != nullptr && (image->GetSprite() == nullptr || image->GetSprite()->name != sprite))
      image->SetSprite(ResourceMgr::Instance().GetSpriteSync(sprite));
  }
}

void SettingPanel::Register(engine::ComponentRegistry& registry) {
  RegisterWindowKind<SettingPanel>(registry, "SettingPanel")
      .Field("musicSlider", &SettingPanel::musicSlider)
      .Field("effectSlider", &SettingPanel::effectSlider)
      .Field("muteToggle", &SettingPanel::muteToggle)
      .Field("fullscreenToggle", &SettingPanel::fullscreenToggle)
      .Field("closeBtn", &SettingPanel::closeBtn)
      .Field("languageRow", &SettingPanel::languageRow);
}
