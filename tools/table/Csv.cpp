/*
 * Reads CSV text into records and writes rows back out as CSV. Parsing drops a leading byte-order
 * mark, checks the whole text as UTF-8, then makes one forward pass in which a position and a line
 * counter are shared by all steps. For each cell, ReadCell stops on the separator without
 * consuming it, and EndOfCell then steps over it and decides whether the record goes on. The first
 * error ends the parse and discards the records read so far.
 */
#include "table/Csv.h"

#include <algorithm>

#include "data/Utf8.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class Parser {
 public:
  Parser(std::string_view text, size_t maxCellBytes) : text_(text), maxCellBytes_(maxCellBytes) {}

  // Works once per Parser, since the position and line are not reset. Empty text gives no records,
  // and a final line break adds none, but a blank line is a record with one empty cell.
  std::optional<std::vector<Csv::Record>> Run(std::string* error) {
    std::vector<Csv::Record> records;
    while (at_ < text_.size()) {
      Csv::Record record{line_, {}};
      bool more = true;
      while (more) {
        // After a trailing comma this still runs at the end of the text, so "a," gives two cells,
        // the second empty.
        std::string cell;
        if (!ReadCell(cell, error))
          return std::nullopt;
        record.cells.push_back(std::move(cell));
        more = EndOfCell();
      }
      records.push_back(std::move(record));
    }
    return records;
  }

 private:
  bool Fail(std::string* error, size_t line, const std::string& text) {
    if (error != nullptr)
      *error = "line " + std::to_string(line) + ": " + text;
    return false;
  }

  // A lone CR is not a line end and stays in the cell as ordinary text.
  bool AtLineEnd() const {
    return text_[at_] == '\n' ||
           (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n');
  }

  // Steps over the separator after a cell; true when another cell of the record follows.
  bool EndOfCell() {
    if (at_ >= text_.size())
      return false;
    if (text_[at_] == ',') {
      ++at_;
      return true;
    }
    // ReadCell stops only at a comma, a line end or the end of the text, so a CR here has its LF
    // behind it and both are skipped.
    at_ += text_[at_] == '\r' ? 2 : 1;
    ++line_;
    return false;
  }

  bool ReadCell(std::string& cell, std::string* error) {
    // A quoted cell may span lines; errors about the whole cell name the line it opened on.
    const size_t startLine = line_;
    if (at_ < text_.size() && text_[at_] == '"') {
      ++at_;
      while (true) {
        if (at_ >= text_.size())
          return Fail(error, startLine, "unterminated quoted cell");
        const char c = text_[at_++];
        if (c == '"') {
          // A doubled quote skips one and stores the other, so "a""b" in quotes reads as a"b; a
          // single one closes the cell.
          if (at_ < text_.size() && text_[at_] == '"') {
            ++at_;
          } else {
            break;
          }
        }
        if (c == '\n')
          ++line_;
        cell.push_back(c);
        if (cell.size() >= maxCellBytes_)
          return TooLong(error, startLine);
      }
      if (at_ < text_.size() && text_[at_] != ',' && !AtLineEnd()) {
        return Fail(error, line_, "text after the closing quote of a cell");
      }
      return true;
    }
    while (at_ < text_.size() && text_[at_] != ',' && !AtLineEnd()) {
      if (text_[at_] == '"')
        return Fail(error, line_, "quote inside an unquoted cell");
      cell.push_back(text_[at_++]);
      if (cell.size() >= maxCellBytes_)
        return TooLong(error, startLine);
    }
    return true;
  }

  bool TooLong(std::string* error, size_t line) {
    return Fail(error, line, "a cell of " + std::to_string(maxCellBytes_) + " bytes or more");
  }

  std::string_view text_;
  size_t maxCellBytes_;
  size_t at_ = 0;
  size_t line_ = 1;
};

// A cell that starts with a byte-order mark is quoted too: unquoted at the start of the text,
// the reader would drop the mark.
bool NeedsQuotes(const std::string& cell) {
  return cell.find_first_of(",\"\r\n") != std::string::npos || cell.starts_with(kByteOrderMark);
}

}  // namespace

std::optional<std::vector<Csv::Record>> Csv::Parse(std::string_view text, size_t maxCellBytes,
                                                   std::string* error) {
  if (text.starts_with(kByteOrderMark))
    text.remove_prefix(kByteOrderMark.size());
  // Checked after the mark is removed, so the offset counts from the shortened text; the line is
  // one more than the LFs before it.
  if (const std::optional<size_t> bad = Utf8::FirstInvalid(text)) {
    const auto line =
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(*bad), '\n') + 1;
    if (error != nullptr)
      *error = "line " + std::to_string(line) + ": invalid UTF-8";
    return std::nullopt;
  }
  return Parser(text, maxCellBytes).Run(error);
}

std::string Csv::Format(const std::vector<std::vector<std::string>>& rows) {
  std::string out;
  for (const std::vector<std::string>& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0)
        out.push_back(',');
      if (!NeedsQuotes(row[c])) {
        out += row[c];
        continue;
      }
      out.push_back('"');
      for (const char ch : row[c]) {
        if (ch == '"')
          out.push_back('"');
        out.push_back(ch);
      }
      out.push_back('"');
    }
    out.push_back('\n');
  }
  return out;
}
