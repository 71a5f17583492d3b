#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads one table file, the whole sheet at once, and hands out its cells by column name, one
// data row at a time. Use: construct; while !Eof(), read columns with GetFieldValue and call
// Next(); then Dispose().
class GameDataTableParser {
 public:
  // Loads the asset at `path` (e.g. "Data/Level"). A missing asset or a file whose counts are
  // impossible leaves the reader failed: Failed() is true, Error() says why and Eof() is true.
  explicit GameDataTableParser(std::string_view path);
  // The same over the bytes of a table file as they are stored (scrambled).
  static GameDataTableParser FromBytes(std::string bytes, std::string_view name);

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // Why the file is damaged though it reads (its bytes end before the cells its header announces,
  // ill-formed UTF-8, bytes after the last cell, fewer than three rows): what the reader filled in
  // was never in the file. Empty for a whole file.
  const std::string& Damage() const { return damage_; }
  // The file read, as the errors name it.
  const std::string& Name() const { return name_; }

  const std::vector<std::string>& FieldName() const { return m_FieldName; }
  // True once the current row is past the last data row (at once for three rows or fewer).
  bool Eof() const { return m_CurRowNo >= m_Row; }
  void Next();
  // The cell of the named column in the current row; nothing outside the data rows or for a
  // name that no column has. When two columns share a name, the later one answers.
  std::optional<std::string> GetFieldValue(std::string_view fieldName) const;
  void Dispose();

 private:
  GameDataTableParser() = default;
  void Read(std::string bytes, std::string_view name);

  int32_t m_Row = 0;
  int32_t m_Column = 0;
  std::vector<std::string> m_FieldName;
  // Rows 0 to 2 stay empty: the names live in m_FieldName and rows 1 and 2 are skipped.
  std::vector<std::vector<std::string>> m_GameData;
  int32_t m_CurRowNo = 3;
  std::map<std::string, int32_t, std::less<>> m_FieldNameDic;
  std::string error_;
  std::string damage_;
  std::string name_;
};
