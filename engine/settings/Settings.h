#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Values from assets/settings.json (a flat JSON object), read once per app. Each key can be
// overridden by the environment variable QUORVIX_<KEY>, the key upper-cased with every other
// character than a letter or digit turned into '_': "profile_key" -> QUORVIX_PROFILE_KEY.
class Settings {
 public:
  // The value of `key`, or nothing when neither the environment nor the file has it.
  static std::optional<std::string> Get(std::string_view key);
  // As Get; a missing key logs an error and gives `fallback`.
  static std::string Require(std::string_view key, std::string_view fallback = {});

  static std::string EnvironmentName(std::string_view key);
};

}  // namespace engine
