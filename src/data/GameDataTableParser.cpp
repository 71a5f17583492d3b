/*
 * Decodes a whole table in the constructor or FromBytes, both through Read, then serves it row by
 * row. Read tries the strict decoding first and falls back to the lenient one, so a damaged table
 * can still load with Damage() set. Row numbers include the three header rows, so m_CurRowNo
 * indexes m_GameData directly.
 */
#include "data/GameDataTableParser.h"

#include <filesystem>

#include "data/TableFile.h"
#include "engine/assets/Assets.h"

GameDataTableParser::GameDataTableParser(std::string_view path) {
  std::optional<std::string> bytes = engine::Assets::LoadText(path);
  if (!bytes) {
    error_ = "table \"" + std::string(path) + "\" not found";
    return;
  }
  // Named by its file, so a damaged install says which file to put back.
  const std::optional<std::filesystem::path> file = engine::Assets::Resolve(path);
  Read(std::move(*bytes), file ? file->string() : std::string(path));
}

GameDataTableParser GameDataTableParser::FromBytes(std::string bytes, std::string_view name) {
  GameDataTableParser parser;
  parser.Read(std::move(bytes), name);
  return parser;
}

void GameDataTableParser::Read(std::string bytes, std::string_view name) {
  name_ = name;
  std::string why;
  std::optional<TableSheet> sheet = TableFile::Decode(bytes, TableReadMode::Strict, &why);
  if (!sheet) {
    damage_ = "table \"" + std::string(name) + "\" is damaged: " + why;
    // The strict attempt took a copy because this one still needs the bytes; now they can be
    // moved.
    sheet = TableFile::Decode(std::move(bytes), TableReadMode::Lenient, &why);
  }
  if (!sheet) {
    // A table that fails both ways reports only error_. m_Row is still 0, so Eof() is true.
    damage_.clear();
    error_ = "table \"" + std::string(name) + "\": " + why;
    return;
  }
  m_Row = static_cast<int32_t>(sheet->rows.size());
  m_Column = sheet->columns;
  m_GameData = std::move(sheet->rows);
  if (!m_GameData.empty()) {
    m_FieldName = std::move(m_GameData[0]);
    for (size_t c = 0; c < m_FieldName.size(); ++c) {
      m_FieldNameDic[m_FieldName[c]] = static_cast<int32_t>(c);
    }
  }
  // Emptied, not erased, to keep the indices: in a table of 5 rows the data stays at 3 and 4.
  for (size_t r = 0; r < m_GameData.size() && r < 3; ++r)
    m_GameData[r] = {};
}

void GameDataTableParser::Next() {
  if (!Eof())
    ++m_CurRowNo;
}

std::optional<std::string> GameDataTableParser::GetFieldValue(std::string_view fieldName) const {
  if (m_CurRowNo < 3 || Eof())
    return std::nullopt;
  const auto it = m_FieldNameDic.find(fieldName);
  if (it == m_FieldNameDic.end())
    return std::nullopt;
  return m_GameData[static_cast<size_t>(m_CurRowNo)][static_cast<size_t>(it->second)];
}

// With m_Row at 0, Eof() turns true and GetFieldValue gives nothing; the error, damage and name
// stay readable.
void GameDataTableParser::Dispose() {
  m_FieldNameDic.clear();
  m_FieldName.clear();
  m_GameData.clear();
  m_Row = 0;
  m_Column = 0;
}
