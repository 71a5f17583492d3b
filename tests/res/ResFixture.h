#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ManagerFixture.h"
#include "engine/assets/Assets.h"
#include "engine/platform/Paths.h"
#include "support/TempDir.h"

namespace test {

// Component managers on a running app, over an assets folder of the test's own whose name table
// the test writes.
class ResFixture : public ManagerFixture {
 protected:
  ResFixture()
      : savedAssets_(engine::Paths::AssetsDir()),
        savedGenerated_(engine::Paths::GeneratedAssetsDir()) {
    engine::Paths::SetAssetsDir(assets_.Path());
    engine::Paths::SetGeneratedAssetsDir(assets_ / "generated");
    engine::Assets::Reset();
  }
  ~ResFixture() override {
    engine::Assets::Reset();
    engine::Paths::SetAssetsDir(savedAssets_);
    engine::Paths::SetGeneratedAssetsDir(savedGenerated_);
  }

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
    WriteFile(assets_ / file, bytes);
  }

  TempDir assets_;

 private:
  std::filesystem::path savedAssets_;
  std::filesystem::path savedGenerated_;
};

}  // namespace test
