// libFuzzer target: any bytes as a CSV sheet for the table tool. The CSV reader ends without a
// fault; a sheet the tool packs unpacks to the same cells.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "table/Csv.h"
#include "table/TableTool.h"

namespace {

std::optional<std::vector<std::vector<std::string>>> Cells(std::string_view text) {
  std::string error;
  const auto records = Csv::Parse(text, 1 << 16, &error);
  if (!records)
    return std::nullopt;
  std::vector<std::vector<std::string>> cells;
  for (const Csv::Record& record : *records)
    cells.push_back(record.cells);
  return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto cells = Cells(text);
  if (!cells)
    return 0;
  if (Cells(Csv::Format(*cells)) != cells)
    fuzz::Broken();

  fuzz::ClearWorkFolder();
  const std::filesystem::path in = fuzz::WorkFolder() / "sheet.csv";
  const std::filesystem::path packed = fuzz::WorkFolder() / "sheet.bytes";
  fuzz::WriteFile(in, text.data(), text.size());
  std::ostringstream out, err;
  if (RunTableTool({"pack", in.string(), packed.string()}, out, err) != 0)
    return 0;
  std::ostringstream csv;
  if (RunTableTool({"unpack", packed.string()}, csv, err) != 0 || Cells(csv.str()) != cells)
    fuzz::Broken();
  return 0;
}
