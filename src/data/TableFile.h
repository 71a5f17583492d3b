#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One sheet of a table file: row 0 the column names, rows 1 and 2 skipped by the game, then the
// data rows. Every row has `columns` cells.
struct TableSheet {
  int32_t columns = 0;
  std::vector<std::vector<std::string>> rows;
};

enum class TableReadMode {
  // What the game does: bytes missing at the end read as zero, ill-formed UTF-8 reads as U+FFFD.
  Lenient,
  // What the tool does: a truncated file, ill-formed UTF-8, bytes after the last cell or fewer
  // than three rows are errors.
  Strict,
};

// The table file format: scrambled (SecurityUtil), then a little-endian int32 row count, an
// int32 column count and row count x column count cells, each a uint16 byte count and UTF-8.
class TableFile {
 public:
  // No shipped or plausible table comes near this many cells (rows x columns, a row of no
  // cells counted as one); it bounds the work and memory of a damaged header.
  static constexpr int64_t kMaxCells = int64_t{1} << 20;

  // Decodes scrambled bytes. Negative counts and more than kMaxCells cells are refused before
  // anything is allocated. Lenient, a header that announces more cells than the bytes hold reads
  // the missing cells as empty; Strict refuses it.
  static std::optional<TableSheet> Decode(std::string bytes, TableReadMode mode,
                                          std::string* error = nullptr);
  // The scrambled bytes of a sheet. Refuses rows whose cell count is not `columns` and cells of
  // 65536 bytes or more.
  static std::optional<std::string> Encode(const TableSheet& sheet, std::string* error = nullptr);
};
