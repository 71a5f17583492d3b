// libFuzzer target: any bytes given to the table reader end, in bounds, with memory bounded by
// the size of the input (strict) or by the reader's cell cap (lenient, which reads missing cells
// as empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/TableFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (TableReadMode mode : {TableReadMode::Lenient, TableReadMode::Strict}) {
    const auto sheet = TableFile::Decode(bytes, mode);
    if (!sheet)
      continue;
    size_t cells = 0;
    for (const auto& row : sheet->rows) {
      if (row.size() != static_cast<size_t>(sheet->columns))
        std::abort();
      cells += row.empty() ? 1 : row.size();
    }
    if (mode == TableReadMode::Strict ? cells * 2 > size
                                      : static_cast<int64_t>(cells) > TableFile::kMaxCells)
      std::abort();
    if (mode == TableReadMode::Strict && TableFile::Encode(*sheet) != bytes)
      std::abort();
  }
  return 0;
}
