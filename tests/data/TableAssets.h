#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/TableFile.h"
#include "support/AssetsFolder.h"

namespace test {

// The scrambled bytes of a sheet; every row must have as many cells as the first.
inline std::string TableBytes(const std::vector<std::vector<std::string>>& rows) {
  TableSheet sheet;
  sheet.columns = rows.empty() ? 0 : static_cast<int32_t>(rows.front().size());
  sheet.rows = rows;
  return TableFile::Encode(sheet).value();
}

// The tables the start needs, the least that loads whole (one level, one achievement, two slots
// symbols), in the "Data" folder under `assets`; a level table already there is kept.
inline void WriteStartTables(const std::filesystem::path& assets) {
  const std::filesystem::path data = assets / "Data";
  if (!std::filesystem::exists(data / "Level.bytes"))
    WriteFile(data / "Level.bytes",
              TableBytes({{"Id", "Value"}, {"int", "int"}, {"", ""}, {"1001", "100"}}));
  WriteFile(data / "achievement.bytes", TableBytes({{"Id", "Type", "Target", "Reward"},
                                                    {"int", "int", "int", "int"},
                                                    {"", "", "", ""},
                                                    {"1", "1", "3", "10"}}));
  const std::vector<std::string> heading = {"Id",     "type",   "value", "groupA",
                                            "groupB", "groupC", "groupD"};
  WriteFile(data / "slots.data", TableBytes({heading,
                                             std::vector<std::string>(heading.size(), "int"),
                                             std::vector<std::string>(heading.size(), ""),
                                             {"1", "1", "10", "1", "1", "1", "1"},
                                             {"2", "5", "0", "1", "1", "1", "1"}}));
}

// Points both asset folders at an empty temporary folder for the test's lifetime.
class TableAssets : public testing::Test {
 protected:
  void WriteTable(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
    WriteFile(dir_ / "Data" / name, TableBytes(rows));
  }

  AssetsFolder dir_;
};

}  // namespace test
