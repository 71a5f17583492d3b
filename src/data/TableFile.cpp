/*
 * Turns a scrambled table file into a sheet of text cells and back. Unscrambled, the file holds
 * the row count and the column count, then the cells row by row, each as a 16-bit byte count and
 * its bytes. Decode checks the counts before allocating rows, then reads the cells through one
 * stream. Strict mode refuses damage that Lenient mode fills with zeros or repairs.
 */
#include "data/TableFile.h"

#include <algorithm>
#include <limits>

#include "data/MMO_MemoryStream.h"
#include "data/SecurityUtil.h"
#include "data/Utf8.h"

namespace {

// The two 32-bit counts.
constexpr int64_t kHeaderBytes = 8;
// Even an empty cell takes its 2-byte length, which bounds how many cells a file can hold.
constexpr int64_t kCellPrefixBytes = 2;

bool Fail(std::string* error, std::string text) {
  if (error != nullptr)
    *error = std::move(text);
  return false;
}

std::string CellName(size_t row, size_t column) {
  return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

// Judges counts taken straight from the file, before memory is reserved for them. The cell total
// is computed in 64 bits, where the product of two 32-bit counts cannot overflow. Lenient mode
// checks only for negative counts and the overall maximum.
bool CheckCounts(int32_t rows, int32_t columns, size_t length, TableReadMode mode,
                 std::string* error) {
  if (rows < 0 || columns < 0) {
    return Fail(error, "negative row or column count (" + std::to_string(rows) + " x " +
                           std::to_string(columns) + ")");
  }
  // A row of no cells still costs a row, so it is counted as one cell here.
  const int64_t cells = int64_t{rows} * std::max<int64_t>(columns, 1);
  const std::string counts = std::to_string(rows) + " x " + std::to_string(columns) + " cells";
  if (cells > TableFile::kMaxCells) {
    return Fail(error, counts + " cannot fit in a table (at most " +
                           std::to_string(TableFile::kMaxCells) + ")");
  }
  // A 40-byte file leaves 32 bytes, so at most 16 cells; a file shorter than the header leaves 0.
  const int64_t room = std::max<int64_t>(static_cast<int64_t>(length) - kHeaderBytes, 0);
  if (mode == TableReadMode::Strict && rows > 0 && cells > room / kCellPrefixBytes)
    return Fail(error, counts + " cannot fit in a file of " + std::to_string(length) + " bytes");
  if (mode == TableReadMode::Strict && rows < 3) {
    return Fail(error, "only " + std::to_string(rows) +
                           " rows: a table has the column names and two skipped rows first");
  }
  return true;
}

}  // namespace

std::optional<TableSheet> TableFile::Decode(std::string bytes, TableReadMode mode,
                                            std::string* error) {
  const bool strict = mode == TableReadMode::Strict;
  // Taken now because `bytes` is moved into the stream next.
  const size_t length = bytes.size();
  MMO_MemoryStream stream(std::move(SecurityUtil::Xor(bytes)));
  TableSheet sheet;
  const int32_t rows = stream.ReadInt();
  sheet.columns = stream.ReadInt();
  // Missing header bytes read as zero, so in Lenient mode a file of no bytes becomes a sheet of no
  // rows.
  if (strict && stream.ReadPastEnd()) {
    Fail(error, "truncated header");
    return std::nullopt;
  }
  if (!CheckCounts(rows, sheet.columns, length, mode, error))
    return std::nullopt;
  sheet.rows.resize(static_cast<size_t>(rows));
  for (size_t r = 0; r < sheet.rows.size(); ++r) {
    std::vector<std::string>& row = sheet.rows[r];
    row.reserve(static_cast<size_t>(sheet.columns));
    for (size_t c = 0; c < static_cast<size_t>(sheet.columns); ++c) {
      // Past the end the length itself reads as zero, which gives an empty cell; a cell cut in the
      // middle keeps its length, filled with zeros.
      if (!strict) {
        row.push_back(stream.ReadUTF8String());
        continue;
      }
      std::string cell = stream.ReadBytes(stream.ReadUShort());
      // The flag covers both the length and the bytes, and testing it after each cell names the
      // first one that is cut off.
      if (stream.ReadPastEnd()) {
        Fail(error, "truncated at " + CellName(r, c));
        return std::nullopt;
      }
      // Strict mode reads raw bytes because ReadUTF8String would repair bad text and hide it.
      if (!Utf8::IsValid(cell)) {
        Fail(error, "ill-formed UTF-8 at " + CellName(r, c));
        return std::nullopt;
      }
      row.push_back(std::move(cell));
    }
  }
  if (strict && stream.Remaining() > 0) {
    Fail(error, std::to_string(stream.Remaining()) + " bytes after the last cell");
    return std::nullopt;
  }
  return sheet;
}

std::optional<std::string> TableFile::Encode(const TableSheet& sheet, std::string* error) {
  // The row count has to fit the signed 32-bit header field.
  if (sheet.columns < 0 || sheet.rows.size() > size_t{std::numeric_limits<int32_t>::max()}) {
    Fail(error, "impossible sheet size");
    return std::nullopt;
  }
  MMO_MemoryStream stream;
  stream.WriteInt(static_cast<int32_t>(sheet.rows.size()));
  stream.WriteInt(sheet.columns);
  for (size_t r = 0; r < sheet.rows.size(); ++r) {
    const std::vector<std::string>& row = sheet.rows[r];
    // Row lengths are not stored, so a short or long row would shift the cells after it on
    // reading.
    if (row.size() != static_cast<size_t>(sheet.columns)) {
      Fail(error, "row " + std::to_string(r) + " has " + std::to_string(row.size()) +
                      " cells, not " + std::to_string(sheet.columns));
      return std::nullopt;
    }
    for (size_t c = 0; c < row.size(); ++c) {
      // Text is written as it stands, without the repair that WriteUTF8String makes, so the limit
      // of its 16-bit length is checked here.
      if (row[c].size() > std::numeric_limits<uint16_t>::max()) {
        Fail(error,
             CellName(r, c) + " has " + std::to_string(row[c].size()) + " bytes, more than 65535");
        return std::nullopt;
      }
      stream.WriteUShort(static_cast<uint16_t>(row[c].size()));
      stream.WriteBytes(row[c]);
    }
  }
  std::string bytes = stream.TakeBuffer();
  // Scrambling comes last, over header and cells together, so the key lines up with the file's
  // first byte as Decode expects.
  return std::move(SecurityUtil::Xor(bytes));
}
