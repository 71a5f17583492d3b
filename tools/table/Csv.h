#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Comma-separated values as RFC 4180 has them: records end in CRLF or LF, cells with commas,
// quotes or line breaks are quoted, a quote inside quotes is doubled.
class Csv {
 public:
  struct Record {
    // The line the record starts on, from 1.
    size_t line = 0;
    std::vector<std::string> cells;
  };

  // The records of a UTF-8 text (a leading byte-order mark is dropped). Nothing, with an error
  // naming the line, for ill-formed UTF-8, stray or unterminated quotes, or a cell of
  // `maxCellBytes` bytes or more.
  static std::optional<std::vector<Record>> Parse(std::string_view text, size_t maxCellBytes,
                                                  std::string* error);
  // The text of the rows, LF after each, quoting only the cells that need it.
  static std::string Format(const std::vector<std::vector<std::string>>& rows);
};
