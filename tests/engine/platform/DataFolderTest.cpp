#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempDir.h"

namespace {

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(DataFolderTest, FoldersItMakesAreTheOwnersOnlyAndFoldersThatExistKeepTheirMode) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "shared");
  chmod((dir / "shared").c_str(), 0755);
  EXPECT_EQ(engine::PrepareDataFolder(dir / "shared/a/b"), "");
  EXPECT_EQ(ModeOf(dir / "shared"), 0755u);
  EXPECT_EQ(ModeOf(dir / "shared/a"), 0700u);
  EXPECT_EQ(ModeOf(dir / "shared/a/b"), 0700u);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "shared/a/b")) << "the write check leaves nothing";

  test::WriteFile(dir / "file", "x");
  const std::string error = engine::PrepareDataFolder(dir / "file");
  EXPECT_EQ(error.rfind("the data folder " + (dir / "file").string() + " cannot be made: ", 0), 0u)
      << error;
}

TEST(DataFolderTest, OneHolderAtATime) {
  test::TempDir dir;
  std::string error;
  std::unique_ptr<engine::DataLock> first = engine::DataLock::Acquire(dir.Path(), "game", error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(engine::DataLock::Acquire(dir.Path(), "game", error));
  EXPECT_NE(error.find(dir.Path().string() + " is in use by another copy of game"),
            std::string::npos)
      << error;
  first.reset();
  EXPECT_TRUE(engine::DataLock::Acquire(dir.Path(), "game", error)) << "released with its holder";
  EXPECT_FALSE(engine::DataLock::Acquire(dir / "missing", "game", error));
  EXPECT_NE(error.find("cannot lock the data folder"), std::string::npos) << error;
}

}  // namespace
