/*
 * Command-line tool that converts between CSV and the binary table format. Packing reads the whole
 * input, parses it, checks that the records are equally wide, encodes them and only then touches
 * the output path. Unpacking decodes the file and prints its rows as CSV. Each step hands back an
 * empty result or false on failure, which Refuse turns into a message and exit code 1.
 */
#include "table/TableTool.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>

#include "data/TableFile.h"
#include "table/Csv.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUsage =
    "usage: quorvix-table pack IN.csv OUT\n"
    "       quorvix-table unpack IN\n";
// Csv::Parse refuses cells of this size or more, so 65536 lets through at most 65535 bytes, the
// largest length a uint16_t holds.
constexpr size_t kMaxCellBytes = size_t{std::numeric_limits<uint16_t>::max()} + 1;

std::optional<std::string> ReadWhole(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec))
    return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Tests the input stream, not the string stream: an empty file inserts nothing and sets the fail
  // bit on `bytes` only, so it comes back as empty text.
  if (!in)
    return std::nullopt;
  return std::move(bytes).str();
}

// Writes beside the target first, so a failed write never leaves a torn table behind.
bool WriteWhole(const fs::path& file, const std::string& bytes, std::string& error) {
  std::error_code ec;
  // A bare file name has no parent to create. An error here is not reported by itself; opening the
  // temporary file then fails.
  if (file.has_parent_path())
    fs::create_directories(file.parent_path(), ec);
  fs::path temporary = file;
  // Appends to the name, so the temporary file sits in the target's directory and the rename need
  // not cross file systems.
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the check below.
    out.close();
    if (!out) {
      fs::remove(temporary, ec);
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    fs::remove(temporary, ec);
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

int Refuse(std::ostream& err, const std::string& where, const std::string& why) {
  err << "quorvix-table: " << where << ": " << why << "\n";
  return 1;
}

int Pack(const std::string& input, const std::string& output, std::ostream& err) {
  const std::optional<std::string> text = ReadWhole(input);
  if (!text)
    return Refuse(err, input, "cannot read");
  std::string error;
  const std::optional<std::vector<Csv::Record>> records = Csv::Parse(*text, kMaxCellBytes, &error);
  if (!records)
    return Refuse(err, input, error);
  // Counts records, not lines; exactly three pass, giving a table without data.
  if (records->size() < 3) {
    return Refuse(err, input,
                  "needs a line of column names and the two skipped lines before the data");
  }
  TableSheet sheet;
  sheet.columns = static_cast<int32_t>(records->front().cells.size());
  // The names and the two skipped lines are checked and stored as rows too, so they must be as
  // wide as the data.
  for (const Csv::Record& record : *records) {
    if (record.cells.size() != static_cast<size_t>(sheet.columns)) {
      return Refuse(err, input,
                    "line " + std::to_string(record.line) + ": " +
                        std::to_string(record.cells.size()) +
                        " cells where the column names have " + std::to_string(sheet.columns));
    }
    sheet.rows.push_back(record.cells);
  }
  const std::optional<std::string> bytes = TableFile::Encode(sheet, &error);
  if (!bytes)
    return Refuse(err, input, error);
  if (!WriteWhole(output, *bytes, error))
    return Refuse(err, output, error);
  return 0;
}

int Unpack(const std::string& input, std::ostream& out, std::ostream& err) {
  std::optional<std::string> bytes = ReadWhole(input);
  if (!bytes)
    return Refuse(err, input, "cannot read");
  std::string error;
  const std::optional<TableSheet> sheet =
      TableFile::Decode(std::move(*bytes), TableReadMode::Strict, &error);
  if (!sheet)
    return Refuse(err, input, "not a table file: " + error);
  out << Csv::Format(sheet->rows);
  // Flushes before the test, so output that cannot be delivered gives exit code 1.
  out.flush();
  return out ? 0 : 1;
}

}  // namespace

int RunTableTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 3 && args[0] == "pack")
    return Pack(args[1], args[2], err);
  if (args.size() == 2 && args[0] == "unpack")
    return Unpack(args[1], out, err);
  err << kUsage;
  return 2;
}
