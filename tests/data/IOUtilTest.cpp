/*
 * Runs the file helpers in a fresh temporary folder per test and looks at the disk afterwards. The
 * text test works on one path from creation to deletion, so each step relies on the one before.
 * Copying a directory merges into the destination, where files already present win. Failures come
 * back as false or nullopt, with a message where an error string is passed.
 */
#include "data/IOUtil.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(IOUtilTest, TextFilesAreReplacedReadAndDeleted) {
  test::TempDir dir;
  const std::string file = (dir / "version.txt").string();
  // The old text is longer than the new one, so a write that did not cut the file would leave a
  // visible tail.
  test::WriteFile(file, "a much longer old text");
  ASSERT_TRUE(IOUtil::CreateTextFile(file, "版本 1.0"));
  EXPECT_EQ(IOUtil::GetFileText(file), "版本 1.0");
  ASSERT_TRUE(IOUtil::DeleteFile(file));
  EXPECT_FALSE(fs::exists(file));
  // Deleting a file that is already gone counts as success.
  EXPECT_TRUE(IOUtil::DeleteFile(file));
  EXPECT_EQ(IOUtil::GetFileText(file), std::nullopt);
  EXPECT_EQ(IOUtil::GetFileText(dir.Path().string()), std::nullopt);

  std::string error;
  EXPECT_FALSE(IOUtil::CreateTextFile((dir / "no/such/folder/x.txt").string(), "x", &error));
  EXPECT_FALSE(error.empty());
}

TEST(IOUtilTest, CopyDirectoryKeepsExistingFilesAndSkipsMeta) {
  test::TempDir dir;
  test::WriteFile(dir / "src/a.txt", "new a");
  test::WriteFile(dir / "src/b.png", "b");
  // The suffix is matched without regard to case: ".META" here and ".meta" below are both skipped.
  test::WriteFile(dir / "src/b.png.META", "meta");
  test::WriteFile(dir / "src/sub/c.txt", "c");
  test::WriteFile(dir / "src/sub/c.meta", "meta");
  test::WriteFile(dir / "dst/a.txt", "old a");
  fs::permissions(dir / "src/b.png", fs::perms::owner_read);

  std::string error;
  ASSERT_TRUE(IOUtil::CopyDirectory((dir / "src").string(), (dir / "dst").string(), &error))
      << error;
  EXPECT_EQ(test::ReadFile(dir / "dst/a.txt"), "old a");
  EXPECT_EQ(test::ReadFile(dir / "dst/b.png"), "b");
  EXPECT_EQ(test::ReadFile(dir / "dst/sub/c.txt"), "c");
  EXPECT_FALSE(fs::exists(dir / "dst/b.png.META"));
  EXPECT_FALSE(fs::exists(dir / "dst/sub/c.meta"));
  // The copy of a read-only file can be written.
  EXPECT_NE(fs::status(dir / "dst/b.png").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST(IOUtilTest, CopyDirectoryRefusesBadFolders) {
  test::TempDir dir;
  test::WriteFile(dir / "src/a.txt", "a");
  struct Case {
    const char* name;
    fs::path source;
    fs::path destination;
  };
  // A copy into its own subfolder could keep meeting its own output. "src/" and "src" differ as
  // text but name one folder, so comparing the strings is not enough.
  const Case cases[] = {
      {"missing source", dir / "nope", dir / "dst"},
      {"into itself", dir / "src", dir / "src/inner"},
      {"onto itself", dir / "src/", dir / "src"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(IOUtil::CopyDirectory(c.source.string(), c.destination.string(), &error));
    EXPECT_FALSE(error.empty());
  }
  // The refusal has to come before the destination folder is created.
  EXPECT_FALSE(fs::exists(dir / "src/inner"));
}

}  // namespace
