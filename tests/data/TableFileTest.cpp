/*
 * Tests the coding of sheets into table files and back. Encode must refuse sheets the layout
 * cannot hold. Decode is strict, refusing damaged files, or lenient, reading cells beyond the end
 * as empty up to a cap. Files made by hand show one fault each; truncated and mutated tables then
 * go through ExpectBounded, which accepts a refusal but not an oversized result. Files made by
 * hand are scrambled last, header included.
 */
#include "data/TableFile.h"

#include <gtest/gtest.h>

#include <random>

#include "data/MMO_MemoryStream.h"
#include "data/SecurityUtil.h"
#include "data/TableAssets.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Multi-byte text, an empty cell, a comma, quotes and a line break show that cells are delimited
// by their lengths alone. "abc" in an int column is kept, since this layer does not check types.
const Rows kSample = {{"Id", "Text", "Value"}, {"int", "string", "int"},
                      {"编号", "文本", "值"},  {"1", "第一关", "100"},
                      {"2", "", "-5"},         {"3", "with, comma \"and\" quotes\n", "abc"}};

// Takes its own copy because Xor changes the string it is given.
std::string Scrambled(std::string bytes) {
  return std::move(SecurityUtil::Xor(bytes));
}

TEST(TableFileTest, EncodeRefusesWhatTheFormatCannotHold) {
  std::string error;
  // Two columns are declared but the second row has one cell. Rows are counted from 0 in messages,
  // hence "row 1".
  TableSheet ragged{2, {{"a", "b"}, {"c"}}};
  EXPECT_EQ(TableFile::Encode(ragged, &error), std::nullopt);
  EXPECT_NE(error.find("row 1"), std::string::npos) << error;

  TableSheet longCell{1, {{"a"}, {std::string(65536, 'x')}}};
  EXPECT_EQ(TableFile::Encode(longCell, &error), std::nullopt);
  EXPECT_NE(error.find("65536 bytes"), std::string::npos) << error;

  // 65535 bytes is the longest cell a 16-bit length allows. It stands below three short rows
  // because strict decoding refuses a sheet of only two.
  TableSheet fits{1, {{"a"}, {"b"}, {"c"}, {std::string(65535, 'x')}}};
  const auto bytes = TableFile::Encode(fits);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(TableFile::Decode(*bytes, TableReadMode::Strict)->rows, fits.rows);
}

TEST(TableFileTest, StrictDecodingRefusesDamagedFiles) {
  const std::string good = test::TableBytes(kSample);
  ASSERT_EQ(TableFile::Decode(good, TableReadMode::Strict)->rows, kSample);

  // Three rows pass the check on the row count, which leaves the 0xFF in the last one, a byte that
  // never occurs in UTF-8, as the only fault.
  MMO_MemoryStream badUtf8;
  badUtf8.WriteInt(3);
  badUtf8.WriteInt(1);
  for (const char* cell : {"Id", "int", "\xFF"}) {
    badUtf8.WriteUShort(static_cast<uint16_t>(std::string_view(cell).size()));
    badUtf8.WriteBytes(cell);
  }
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  // The header takes 8 bytes, so 6 cut it short. Dropping the final byte of the sample damages its
  // last cell, "abc", in the sixth row and third column, reported from 0 as row 5, column 2.
  const Case cases[] = {
      {"empty", "", "truncated header"},
      {"cut header", good.substr(0, 6), "truncated header"},
      {"cut cell", good.substr(0, good.size() - 1), "truncated at row 5, column 2"},
      {"trailing byte", good + "x", "1 bytes after"},
      {"two rows", test::TableBytes({{"Id"}, {"int"}}), "only 2 rows"},
      {"ill-formed UTF-8", Scrambled(badUtf8.TakeBuffer()), "ill-formed UTF-8 at row 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(TableFile::Decode(c.bytes, TableReadMode::Strict, &error), std::nullopt);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(TableFileTest, LenientCellsMissingPastTheEndReadEmptyUpToTheCap) {
  // The header announces four rows of two cells; the bytes hold the first row only.
  MMO_MemoryStream out;
  out.WriteInt(4);
  out.WriteInt(2);
  for (const char* cell : {"Id", "Value"}) {
    out.WriteUShort(static_cast<uint16_t>(std::string_view(cell).size()));
    out.WriteBytes(cell);
  }
  const std::string bytes = Scrambled(out.TakeBuffer());
  std::string error;
  // 19 bytes, 8 of header and 11 for two cells, yield eight cells here, while strict mode refuses
  // the same bytes.
  const std::optional<TableSheet> sheet = TableFile::Decode(bytes, TableReadMode::Lenient, &error);
  ASSERT_TRUE(sheet) << error;
  EXPECT_EQ(sheet->rows, (Rows{{"Id", "Value"}, {"", ""}, {"", ""}, {"", ""}}));
  EXPECT_EQ(TableFile::Decode(bytes, TableReadMode::Strict), std::nullopt);

  MMO_MemoryStream absurd;
  // The smallest row count that takes a two-column table over the cap.
  absurd.WriteInt(static_cast<int32_t>(TableFile::kMaxCells / 2 + 1));
  absurd.WriteInt(2);
  EXPECT_EQ(TableFile::Decode(Scrambled(absurd.TakeBuffer()), TableReadMode::Lenient, &error),
            std::nullopt);
  EXPECT_NE(error.find("cannot fit in a table"), std::string::npos) << error;
}

// Whatever the bytes, decoding ends, and what it yields is bounded: strictly at most one cell per
// two bytes, leniently at most kMaxCells; texts no longer than the file plus one cell's worth of
// zeros.
void ExpectBounded(const std::string& bytes) {
  for (TableReadMode mode : {TableReadMode::Lenient, TableReadMode::Strict}) {
    const std::optional<TableSheet> sheet = TableFile::Decode(bytes, mode);
    if (!sheet)
      continue;
    size_t cells = 0;
    size_t textBytes = 0;
    for (const auto& row : sheet->rows) {
      ASSERT_EQ(row.size(), static_cast<size_t>(sheet->columns));
      // A row without cells counts as one, so a flood of empty rows is bounded as well.
      cells += std::max<size_t>(row.size(), 1);
      for (const auto& cell : row)
        textBytes += cell.size();
    }
    if (mode == TableReadMode::Strict) {
      // Each cell takes at least the two bytes of its length in the file.
      EXPECT_LE(cells * 2, bytes.size());
    } else {
      EXPECT_LE(static_cast<int64_t>(cells), TableFile::kMaxCells);
    }
    // A repaired byte may grow to the three bytes of U+FFFD.
    EXPECT_LE(textBytes, 3 * bytes.size() + 3 * 65535);
  }
}

// Shipped tables that cannot be loaded are left out here, so the truncation test still runs on the
// sample; the mutation test insists on all four.
std::vector<std::string> SeedFiles() {
  std::vector<std::string> files = {test::TableBytes(kSample)};
  for (const char* name : {"Data/Level", "Data/slots.data", "Data/achievement"}) {
    if (auto bytes = engine::Assets::LoadText(name))
      files.push_back(*bytes);
  }
  return files;
}

TEST(TableFileTest, EveryTruncationOfARealTableEnds) {
  for (const std::string& file : SeedFiles()) {
    // The bound is inclusive: the last pass takes the whole file, the one length strict decoding
    // must accept.
    for (size_t length = 0; length <= file.size(); ++length) {
      SCOPED_TRACE(length);
      ExpectBounded(file.substr(0, length));
      EXPECT_EQ(TableFile::Decode(file.substr(0, length), TableReadMode::Strict).has_value(),
                length == file.size());
    }
  }
}

TEST(TableFileTest, RandomMutationsOfRealTablesEnd) {
  // The fixed seed makes the rounds repeatable, so the round number in a failure's trace leads
  // back to the same bytes in the same build.
  std::mt19937 random(20240611);
  const std::vector<std::string> seeds = SeedFiles();
  ASSERT_GE(seeds.size(), 4u) << "the shipped tables are built with the project";
  for (int round = 0; round < 4000; ++round) {
    std::string bytes = seeds[random() % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 4);
    // Erasing can empty the string, and the remainder by its size below needs at least one byte.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const size_t at = random() % bytes.size();
      // The first two edits keep the length and so can hit counts, cell lengths or text in place.
      // Erasing and inserting shift the bytes behind them, which usually puts those out of step
      // with the 22-byte scramble too. An erase that reaches beyond the end is cut off by
      // std::string.
      switch (random() % 4) {
        case 0:
          bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
          break;
        case 1:
          bytes[at] = static_cast<char>(random());
          break;
        case 2:
          bytes.erase(at, 1 + random() % 8);
          break;
        default:
          bytes.insert(at, std::string(1 + random() % 8, static_cast<char>(random())));
          break;
      }
    }
    SCOPED_TRACE(round);
    ExpectBounded(bytes);
  }
}

}  // namespace
