#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ManagerFixture.h"
#include "engine/assets/Assets.h"
#include "support/AssetsFolder.h"

namespace test {

// Component managers on a running app, over an assets folder of the test's own whose name table
// the test writes.
class ResFixture : public ManagerFixture {
 protected:
  // Writes "ExportResourceText" mapping each name to its path.
  void WriteNameTable(const std::map<std::string, std::string>& namePaths) {
    nlohmann::json keys = nlohmann::json::array();
    nlohmann::json values = nlohmann::json::array();
    for (const auto& [name, path] : namePaths) {
      keys.push_back(name);
      values.push_back(path);
    }
    WriteAsset("ExportResourceText.json",
               nlohmann::json{{"keys", keys}, {"values", values}}.dump());
  }
  void WriteAsset(const std::filesystem::path& file, const std::string& bytes) {
    assets_.Write(file, bytes);
  }

  AssetsFolder assets_;
};

}  // namespace test
