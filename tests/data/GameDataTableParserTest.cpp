/*
 * Follows tables from scrambled bytes to cells looked up by column name. Inputs are built by hand
 * with MMO_MemoryStream or through test::TableBytes, then go to FromBytes or to an asset file, and
 * Walk reads them back until Eof. The first three rows are headings, so data starts with the
 * fourth. A failed, exhausted or disposed parser reports Eof, which lets the same loop end in each
 * of these states.
 */
#include "data/GameDataTableParser.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/MMO_MemoryStream.h"
#include "data/SecurityUtil.h"
#include "data/TableAssets.h"
#include "data/TableScramble.h"
#include "engine/log/Log.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// "Id" stands in the first and the third column on purpose, so that the tests can tell which of
// two equal names a lookup takes.
const Rows kHeading = {{"Id", "Name", "Id"}, {"int", "string", "int"}, {"编号", "名字", "编号"}};

// Data rows need three cells each, because TableBytes takes the column count from the first
// heading row.
Rows WithData(Rows data) {
  Rows rows = kHeading;
  rows.insert(rows.end(), data.begin(), data.end());
  return rows;
}

// Every data row as the texts of the named columns ("<none>" for a null text).
std::vector<std::vector<std::string>> Walk(GameDataTableParser& parser,
                                           const std::vector<std::string>& columns) {
  std::vector<std::vector<std::string>> seen;
  // Begins at the parser's current row and leaves it at the end, so walking the same parser again
  // yields nothing.
  for (; !parser.Eof(); parser.Next()) {
    std::vector<std::string> row;
    for (const std::string& column : columns) {
      row.push_back(parser.GetFieldValue(column).value_or("<none>"));
    }
    seen.push_back(row);
  }
  return seen;
}

TEST(GameDataTableParserTest, ReadsTheExactByteLayout) {
  // Built by hand: 4 rows of 1 column, then scrambled.
  MMO_MemoryStream out;
  // The row count comes before the column count and includes the three heading rows, so 4 rows
  // mean one data row, the "7".
  out.WriteInt(4);
  out.WriteInt(1);
  for (const char* cell : {"Id", "int", "编号", "7"})
    out.WriteUTF8String(cell);
  std::string bytes = out.TakeBuffer();
  GameDataTableParser parser = GameDataTableParser::FromBytes(SecurityUtil::Xor(bytes), "t");
  ASSERT_FALSE(parser.Failed()) << parser.Error();
  EXPECT_EQ(parser.FieldName(), std::vector<std::string>{"Id"});
  EXPECT_EQ(Walk(parser, {"Id"}), Rows{{"7"}});
}

TEST(GameDataTableParserTest, ScrambleCoversTheHeaderAndRepeatsEvery22Bytes) {
  // XOR with zero gives the key byte itself, so a zeroed buffer shows the scramble sequence. 45
  // bytes are two rounds of 22 and one more, which puts the first key byte at 0, 22 and 44.
  std::string bytes(45, '\0');
  SecurityUtil::Xor(bytes);
  for (size_t i : {size_t{0}, size_t{22}, size_t{44}}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(static_cast<unsigned char>(bytes[i]), kTableScramble[0]);
  }
  EXPECT_EQ(static_cast<unsigned char>(bytes[21]), kTableScramble[21]);
  // A table whose stored header is not scrambled reads as nonsense counts, not as the table.
  MMO_MemoryStream plain;
  plain.WriteInt(3);
  plain.WriteInt(1);
  for (const char* cell : {"Id", "int", "x"})
    plain.WriteUTF8String(cell);
  GameDataTableParser parser = GameDataTableParser::FromBytes(plain.TakeBuffer(), "plain");
  EXPECT_TRUE(parser.Failed());
}

TEST(GameDataTableParserTest, CellLookups) {
  struct Case {
    const char* name;
    Rows data;
    std::vector<std::string> columns;
    Rows expected;
  };
  // In the second case "Id" is 1 in the first column and 2 in the third, and the lookup gives 2.
  // The third case also shows that names are compared with case: "name" does not find "Name".
  const Case cases[] = {
      {"three rows yield no data", {}, {"Id"}, {}},
      {"the later of two equal names wins", {{"1", "a", "2"}}, {"Id"}, {{"2"}}},
      {"an empty cell is empty text, a missing column none",
       {{"1", "", "1"}},
       {"Name", "Missing", "name"},
       {{"", "<none>", "<none>"}}},
      {"rows in file order", {{"3", "c", "3"}, {"1", "a", "1"}}, {"Name"}, {{"c"}, {"a"}}},
      {"Chinese text", {{"1", "合成大西瓜", "1"}}, {"Name"}, {{"合成大西瓜"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameDataTableParser parser =
        GameDataTableParser::FromBytes(test::TableBytes(WithData(c.data)), c.name);
    ASSERT_FALSE(parser.Failed()) << parser.Error();
    EXPECT_EQ(Walk(parser, c.columns), c.expected);
    EXPECT_TRUE(parser.Eof());
    // Beyond the last row a lookup gives none, and one more Next stays at the end.
    EXPECT_EQ(parser.GetFieldValue("Id"), std::nullopt);
    parser.Next();
    EXPECT_TRUE(parser.Eof());
  }
}

TEST(GameDataTableParserTest, DisposeLeavesNothingToRead) {
  GameDataTableParser parser =
      GameDataTableParser::FromBytes(test::TableBytes(WithData({{"1", "a", "1"}})), "t");
  // Shows that a row was there to read, so the Eof below comes from Dispose and not from an empty
  // table.
  ASSERT_FALSE(parser.Eof());
  parser.Dispose();
  EXPECT_TRUE(parser.Eof());
  EXPECT_TRUE(parser.FieldName().empty());
  EXPECT_EQ(parser.GetFieldValue("Name"), std::nullopt);
}

TEST(GameDataTableParserTest, ImpossibleCountsFailWithoutAllocating) {
  struct Case {
    const char* name;
    int32_t rows;
    int32_t columns;
    const char* error;
  };
  // 65536 * 65536 is 2^32, which a 32-bit product would wrap to 0 and let through. Rows of no
  // cells also have a product of 0, so the row count needs a bound of its own.
  const Case cases[] = {
      {"negative rows", -1, 2, "negative"},
      {"negative columns", 4, -3, "negative"},
      {"absurd rows", std::numeric_limits<int32_t>::max(), 1, "cannot fit"},
      {"absurd product", 65536, 65536, "cannot fit"},
      {"rows of no cells", 1 << 30, 0, "cannot fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MMO_MemoryStream out;
    out.WriteInt(c.rows);
    out.WriteInt(c.columns);
    // Some bytes follow the counts, so the refusal has to come from the counts and not from a file
    // that stops after its header.
    out.WriteBytes(std::string(64, '\0'));
    std::string bytes = out.TakeBuffer();
    GameDataTableParser parser = GameDataTableParser::FromBytes(SecurityUtil::Xor(bytes), c.name);
    EXPECT_TRUE(parser.Failed());
    EXPECT_NE(parser.Error().find(c.error), std::string::npos) << parser.Error();
    EXPECT_TRUE(parser.Eof());
  }
}

TEST(GameDataTableParserTest, TruncatedFileReadsZerosAndEnds) {
  const std::string whole = test::TableBytes(WithData({{"1", "abcdef", "1"}, {"2", "gh", "2"}}));
  // Cut inside the last row's "Name": its declared length stands, zeros fill it, and the last
  // cell (its length missing too) reads empty.
  const size_t cut = whole.size() - (2 + 1) - 1;
  GameDataTableParser parser = GameDataTableParser::FromBytes(whole.substr(0, cut), "cut");
  ASSERT_FALSE(parser.Failed()) << parser.Error();
  EXPECT_EQ(Walk(parser, {"Name", "Id"}), (Rows{{"abcdef", "1"}, {std::string("g\0", 2), ""}}));
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests that need asset files get a
// suite name of their own.
class GameDataTableParserAssetTest : public test::TableAssets {};

TEST_F(GameDataTableParserAssetTest, LoadsByAssetPathAndFailsForAMissingOne) {
  WriteTable("slots.data", WithData({{"5", "x", "5"}}));
  GameDataTableParser found("Data/slots.data");
  EXPECT_FALSE(found.Failed());
  EXPECT_EQ(Walk(found, {"Id"}), Rows{{"5"}});

  engine::LogCapture log;
  GameDataTableParser missing("Data/Nope");
  EXPECT_TRUE(missing.Failed());
  EXPECT_NE(missing.Error().find("Data/Nope"), std::string::npos);
  EXPECT_TRUE(missing.Eof());
}

}  // namespace
