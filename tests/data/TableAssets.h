#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/TableFile.h"
#include "engine/platform/Paths.h"
#include "support/TempDir.h"

namespace test {

// The scrambled bytes of a sheet; every row must have as many cells as the first.
inline std::string TableBytes(const std::vector<std::vector<std::string>>& rows) {
  TableSheet sheet;
  sheet.columns = rows.empty() ? 0 : static_cast<int32_t>(rows.front().size());
  sheet.rows = rows;
  return TableFile::Encode(sheet).value();
}

// Points both asset folders at an empty temporary folder for the test's lifetime.
class TableAssets : public testing::Test {
 protected:
  void SetUp() override {
    savedAssets_ = engine::Paths::AssetsDir();
    savedGenerated_ = engine::Paths::GeneratedAssetsDir();
    engine::Paths::SetAssetsDir(dir_.Path());
    engine::Paths::SetGeneratedAssetsDir(dir_ / "generated");
  }
  void TearDown() override {
    engine::Paths::SetAssetsDir(savedAssets_);
    engine::Paths::SetGeneratedAssetsDir(savedGenerated_);
  }
  void WriteTable(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
    WriteFile(dir_ / "Data" / name, TableBytes(rows));
  }

  TempDir dir_;

 private:
  std::filesystem::path savedAssets_;
  std::filesystem::path savedGenerated_;
};

}  // namespace test
