/*
 * Tests the tool that packs CSV files into the game's binary tables and unpacks them again. Most
 * tests call RunTableTool in-process with string streams, and the last runs the built executable
 * through the shell. Both ways give the same exit codes: 0 for success, 1 for input that is
 * refused and 2 for wrong use.
 */
#include "table/TableTool.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "data/GameDataTableParser.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::string kCsv =
    "Id,Name,Note\n"
    "int,string,string\n"
    "编号,名字,备注\n"
    "1,第一关,plain\n"
    "2,,\"comma, and \"\"quotes\"\"\"\n"
    "3,\"two\nlines\",x\n";

class TableToolTest : public testing::Test {
 protected:
  // Clears both streams first, so that after each call they hold the output of that run alone.
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunTableTool(args, out_, err_);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  test::TempDir dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(TableToolTest, PackThenUnpackGivesTheSameCsv) {
  test::WriteFile(dir_ / "in.csv", kCsv);
  ASSERT_EQ(Run({"pack", Path("in.csv"), Path("out/Level.bytes")}), 0) << err_.str();
  // Looks for a leftover of the temporary file; the pack also had to make the folder "out" itself.
  EXPECT_FALSE(fs::exists(dir_ / "out/Level.bytes.tmp"));
  ASSERT_EQ(Run({"unpack", Path("out/Level.bytes")}), 0) << err_.str();
  EXPECT_EQ(out_.str(), kCsv);

  // The game's reader sees the same cells.
  GameDataTableParser parser =
      GameDataTableParser::FromBytes(test::ReadFile(dir_ / "out/Level.bytes"), "Level");
  std::vector<std::string> notes;
  for (; !parser.Eof(); parser.Next())
    notes.push_back(*parser.GetFieldValue("Note"));
  EXPECT_EQ(notes, (std::vector<std::string>{"plain", "comma, and \"quotes\"", "x"}));
}

TEST_F(TableToolTest, CrlfAndAByteOrderMarkAreAccepted) {
  // The mark at the start and the CRLF line ends are dropped, and unpacking writes plain line
  // feeds. The CRLF inside the quoted cell is data and must come back unchanged.
  test::WriteFile(dir_ / "in.csv", "\xEF\xBB\xBFId,V\r\nint,int\r\n-,-\r\n7,\"a\r\nb\"\r\n");
  ASSERT_EQ(Run({"pack", Path("in.csv"), Path("t.bytes")}), 0) << err_.str();
  ASSERT_EQ(Run({"unpack", Path("t.bytes")}), 0);
  EXPECT_EQ(out_.str(), "Id,V\nint,int\n-,-\n7,\"a\r\nb\"\n");

  // A mark that belongs to the first cell survives unpacking and packing again.
  test::WriteFile(dir_ / "mark.csv", "\xEF\xBB\xBF\xEF\xBB\xBFId,V\nint,int\n-,-\n");
  ASSERT_EQ(Run({"pack", Path("mark.csv"), Path("mark.bytes")}), 0) << err_.str();
  ASSERT_EQ(Run({"unpack", Path("mark.bytes")}), 0);
  test::WriteFile(dir_ / "again.csv", out_.str());
  ASSERT_EQ(Run({"pack", Path("again.csv"), Path("again.bytes")}), 0) << err_.str();
  // The first mark belongs to the file and the second to the cell "Id". If unpacking wrote the
  // cell's mark bare at the start, packing again would take it for the file's own, and the two
  // tables would differ.
  EXPECT_EQ(test::ReadFile(dir_ / "again.bytes"), test::ReadFile(dir_ / "mark.bytes"));
}

TEST_F(TableToolTest, BadCsvIsRefusedNamingTheLineAndNothingIsWritten) {
  struct Case {
    const char* name;
    std::string csv;
    const char* message;
  };
  const Case cases[] = {
      {"ragged row", "A,B\nint,int\n-,-\n1,2\n3\n",
       "line 5: 1 cells where the column names have 2"},
      {"long row", "A\nint\n-\n1,2\n", "line 4: 2 cells"},
      {"cell of 65536 bytes", "A,B\nint,int\n-,-\n1," + std::string(65536, 'x') + "\n",
       "line 4: a cell of 65536 bytes or more"},
      {"long quoted cell", "A\nint\n-\n\"\n" + std::string(70000, 'y') + "\"\n",
       "line 4: a cell of 65536 bytes or more"},
      {"invalid UTF-8", "A\nint\n-\nok\nbad\xC3(\n", "line 5: invalid UTF-8"},
      {"overlong UTF-8", "A\n\xC0\xAF\n-\n", "line 2: invalid UTF-8"},
      {"unterminated quote", "A\nint\n-\n\"open\n\n", "line 4: unterminated quoted cell"},
      {"stray quote", "A\nint\n-\nab\"c\n", "line 4: quote inside an unquoted cell"},
      {"text after quote", "A,B\nint,int\n-,-\n\"a\"b,c\n", "line 4: text after the closing quote"},
      {"too few lines", "A\nint\n", "two skipped lines"},
      {"empty", "", "two skipped lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFile(dir_ / "bad.csv", c.csv);
    EXPECT_EQ(Run({"pack", Path("bad.csv"), Path("bad.bytes")}), 1);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("bad.csv"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(dir_ / "bad.bytes"));
    // The temporary file must not stay behind either, whichever check refused the input.
    EXPECT_FALSE(fs::exists(dir_ / "bad.bytes.tmp"));
  }
}

TEST_F(TableToolTest, ARefusedPackLeavesAnEarlierTableAlone) {
  test::WriteFile(dir_ / "good.csv", "A\nint\n-\n1\n");
  ASSERT_EQ(Run({"pack", Path("good.csv"), Path("t.bytes")}), 0);
  const std::string before = test::ReadFile(dir_ / "t.bytes");
  test::WriteFile(dir_ / "bad.csv", "A\nint\n-\n1,2\n");
  EXPECT_EQ(Run({"pack", Path("bad.csv"), Path("t.bytes")}), 1);
  // The comparison is of all bytes, so a refused pack may neither truncate nor replace the table
  // already at the output path.
  EXPECT_EQ(test::ReadFile(dir_ / "t.bytes"), before);
}

TEST_F(TableToolTest, DamagedTableFilesAreRefusedByUnpack) {
  test::WriteFile(dir_ / "in.csv", kCsv);
  ASSERT_EQ(Run({"pack", Path("in.csv"), Path("t.bytes")}), 0);
  const std::string good = test::ReadFile(dir_ / "t.bytes");
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string absurd = good;
  // The count is stored with its lowest byte first, so index 3 is the top byte. Flipping 0x40
  // there adds 1073741824 to the few rows of this table, a count the file cannot hold; the reader
  // must notice that from the file's size rather than trust the number.
  absurd[3] = static_cast<char>(absurd[3] ^ 0x40);  // the row count's top byte
  // Each case breaks a valid table in one way, except the empty file and the plain text. Trailing
  // bytes count as damage too, so the size must match exactly.
  const Case cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() - 2)},
      {"header only", good.substr(0, 8)},
      {"trailing bytes", good + "zz"},
      {"absurd row count", absurd},
      {"not a table", "Id,Name\n1,a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFile(dir_ / "damaged.bytes", c.bytes);
    EXPECT_EQ(Run({"unpack", Path("damaged.bytes")}), 1);
    EXPECT_NE(err_.str().find("not a table file"), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }
  // A missing file gets a message of its own, distinct from the one for damaged tables.
  EXPECT_EQ(Run({"unpack", Path("missing.bytes")}), 1);
  EXPECT_NE(err_.str().find("cannot read"), std::string::npos);
}

TEST_F(TableToolTest, WrongUseShowsTheUsage) {
  // No command, a pack without its output, an unpack without its input, and an unknown command.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"pack", "only-one"}, {"unpack"}, {"frobnicate", "a", "b"}}) {
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(err_.str().find("usage: quorvix-table pack IN.csv OUT"), std::string::npos);
  }
}

// The built executable, as the build and a developer run it.
TEST_F(TableToolTest, TheExecutableExitsWithItsCodes) {
  test::WriteFile(dir_ / "in.csv", kCsv);
  test::WriteFile(dir_ / "bad.csv", "A,B\nint,int\n-,-\n1\n");
  const std::string tool = QUORVIX_TABLE_TOOL;
  // std::system returns a wait status, not the exit code, so it is decoded here. A tool ended by a
  // signal gives -1, which equals none of the expected codes.
  const auto exitCode = [](const std::string& command) {
    const int status = std::system((command + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(exitCode(tool + " pack '" + Path("in.csv") + "' '" + Path("t.bytes") + "'"), 0);
  EXPECT_EQ(exitCode(tool + " unpack '" + Path("t.bytes") + "' > '" + Path("back.csv") + "'"), 0);
  EXPECT_EQ(test::ReadFile(dir_ / "back.csv"), kCsv);
  EXPECT_EQ(exitCode(tool + " pack '" + Path("bad.csv") + "' '" + Path("b.bytes") + "'"), 1);
  EXPECT_FALSE(fs::exists(dir_ / "b.bytes"));
  // The first 20 bytes leave a table cut off partway, which the executable must refuse with 1, as
  // in the in-process test.
  test::WriteFile(dir_ / "cut.bytes", test::ReadFile(dir_ / "t.bytes").substr(0, 20));
  EXPECT_EQ(exitCode(tool + " unpack '" + Path("cut.bytes") + "'"), 1);
  EXPECT_EQ(exitCode(tool), 2);
}

}  // namespace
