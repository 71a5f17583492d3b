/*
 * Looks a setting up in the process environment first, when a prefix is set, and then in a table
 * parsed from settings.json. Both the prefix and the table belong to the running app's Context, so
 * a lookup depends on which context is running. The table is filled by the first lookup that the
 * environment doesn't answer, and again once the assets folder differs from the one it was read
 * from. Require builds on Get and adds the error line and the fallback.
 */
#include "engine/settings/Settings.h"

#include <cstdlib>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/json/JsonGuard.h"
#include "engine/log/Log.h"
#include "engine/platform/AppName.h"
#include "engine/platform/FileRead.h"

namespace engine {

// What the running app read from the file, as a part of its context.
struct SettingsTable {
  // Empty before the first load, and an empty optional equals no path, so the comparison in Get
  // triggers that load too.
  std::optional<std::filesystem::path> readFrom;  // the assets folder it was read from
  std::map<std::string, std::string, std::less<>> values;
};

namespace {

void LoadFile(SettingsTable& table) {
  // Recorded before the read, so a missing or malformed file is reported once and leaves an empty
  // table instead of being read again at every lookup.
  table.readFrom = Paths::AssetsDir();
  table.values.clear();
  const std::filesystem::path file = *table.readFrom / "settings.json";
  std::string problem;
  const std::optional<std::string> text = ReadRegularFile(file, kInputJsonLimits.maxBytes, problem);
  if (!text) {
    Log::Error("settings: cannot read " + file.string() + " (" + problem + ")");
    return;
  }
  const std::optional<nlohmann::json> doc = ParseJsonWithin(*text, kInputJsonLimits, problem);
  if (!doc || !doc->is_object()) {
    Log::Error("settings: " + file.string() + " is not a JSON object" +
               (doc ? "" : " (" + problem + ")"));
    return;
  }
  for (const auto& [key, value] : doc->items()) {
    if (value.is_string()) {
      table.values[key] = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
      // The JSON spelling serves as the text: 30 is stored as "30" and true as "true".
      table.values[key] = value.dump();
    } else {
      Log::Error("settings: value of \"" + key + "\" is neither text, number nor boolean");
    }
  }
}

}  // namespace

void Settings::SetEnvironmentPrefix(std::string prefix) {
  Context::Running().environmentPrefix = std::move(prefix);
}

std::string Settings::EnvironmentName(std::string_view key) {
  const std::string& prefix = Context::Running().environmentPrefix;
  return prefix.empty() ? std::string() : prefix + EnvironmentWord(key);
}

std::optional<std::string> Settings::Get(std::string_view key) {
  // A variable that is set but empty still overrides the file, since only a null from getenv falls
  // through.
  if (const std::string name = EnvironmentName(key); !name.empty()) {
    if (const char* env = std::getenv(name.c_str()))
      return std::string(env);
  }
  // Read again when the context's assets folder has changed since.
  Context& context = Context::Running();
  SettingsTable& table = context.Make(context.settings);
  if (table.readFrom != Paths::AssetsDir())
    LoadFile(table);
  if (auto it = table.values.find(key); it != table.values.end())
    return it->second;
  return std::nullopt;
}

std::string Settings::Require(std::string_view key, std::string_view fallback) {
  if (auto value = Get(key))
    return *value;
  Log::Error("settings: missing \"" + std::string(key) + "\"");
  return std::string(fallback);
}

}  // namespace engine
