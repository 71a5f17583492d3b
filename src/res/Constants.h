#pragma once

#include <string>
#include <string_view>

// Resource names and path prefixes.
class Constants {
 public:
  // The atlas of the tile sprites and of the replace panel's choices.
  static constexpr const char* MainAtlas = "MainAtlas";

  static constexpr const char* RES_SOUND_UI = "Sound/UI/";
  static constexpr const char* RES_SOUND_SELECT = "Sound/Select/";
  static constexpr const char* RES_SOUND_FIGHT = "Sound/Fight/";
  static constexpr const char* UIPrefab = "UI/";
  static constexpr const char* Atlas = "Atlas/";
  static constexpr const char* RES_HERO = "Hero/";
  static constexpr const char* RES_SKILL = "Skill/";

  // The interface sound path of `name`: RES_SOUND_UI followed by name.
  static std::string GetSoundFullName(std::string_view name) {
    return RES_SOUND_UI + std::string(name);
  }
};
