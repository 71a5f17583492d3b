#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Values from assets/settings.json (a flat JSON object), read once per app. Once the program has
// named its prefix, each key can be overridden by the environment variable <PREFIX><KEY>, the key
// upper-cased with every other character than a letter or digit turned into '_': "profile_key" ->
// GAME_PROFILE_KEY for the prefix "GAME_".
class Settings {
 public:
  // The value of `key`, or nothing when neither the environment nor the file has it.
  static std::optional<std::string> Get(std::string_view key);
  // As Get; a missing key logs an error and gives `fallback`.
  static std::string Require(std::string_view key, std::string_view fallback = {});

  // The program's prefix of the overriding variables (AppName::EnvironmentPrefix); without one
  // nothing in the environment overrides a setting.
  static void SetEnvironmentPrefix(std::string prefix);
  // The variable that overrides `key`; empty without a prefix.
  static std::string EnvironmentName(std::string_view key);
};

}  // namespace engine
