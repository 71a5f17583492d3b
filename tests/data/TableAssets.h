#pragma once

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

// Points both asset folders at an empty temporary folder for the test's lifetime.
class TableAssets : public testing::Test {
 protected:
  void WriteTable(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
    WriteFile(dir_ / "Data" / name, TableBytes(rows));
  }

  AssetsFolder dir_;
};

}  // namespace test
