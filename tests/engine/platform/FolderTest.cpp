/*
 * Tests folder operations against what may already lie under a name: links, FIFOs, devices, and
 * files that must not be lost. Each test works in its own temporary directory, and all but the
 * first open a Folder that stays tied to the directory itself, not to its path. Failures come back
 * as false, -1 or an empty optional, with the reason in an error string or in errno, so errno is
 * compared straight after the call.
 */
#include "engine/platform/Folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "support/TempDir.h"

namespace {

using engine::Folder;

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(FolderTest, FoldersItMakesAreTheOwnersOnlyWhateverTheUmaskAndOthersKeepTheirMode) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "shared");
  chmod((dir / "shared").c_str(), 0755);
  // This umask turns a requested 0700 into 0500, which would keep the owner from making b inside
  // a. The expected 0700 thus shows that the mode is set whatever the umask.
  const mode_t umaskBefore = umask(0277);
  std::string error;
  const bool made = Folder::Make(dir / "shared/a/b", error);
  // The umask belongs to the whole process, so it is restored before an assertion can leave the
  // test.
  umask(umaskBefore);
  ASSERT_TRUE(made) << error;
  EXPECT_EQ(ModeOf(dir / "shared"), 0755u);
  EXPECT_EQ(ModeOf(dir / "shared/a"), 0700u);
  EXPECT_EQ(ModeOf(dir / "shared/a/b"), 0700u);

  test::WriteFile(dir / "file", "x");
  EXPECT_FALSE(Folder::Make(dir / "file", error));
  EXPECT_EQ(error, "it is not a folder");
  EXPECT_FALSE(Folder::Make(dir / "file/below", error));
}

// What another user, or a stray program, may have left under a name the game writes or reads.
struct Planted {
  const char* what;
  // Called once for each name the test uses, always with the same victim, so it must bear being
  // repeated.
  std::function<void(const std::filesystem::path& name, const std::filesystem::path& victim)> make;
};

const std::vector<Planted> kPlanted = {
    {"a link to another file",
     [](const auto& name, const auto& victim) { std::filesystem::create_symlink(victim, name); }},
    {"a link to a device",
     [](const auto& name, const auto&) { std::filesystem::create_symlink("/dev/zero", name); }},
    {"a FIFO", [](const auto& name, const auto&) { ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); }},
    {"a link to a FIFO",
     [](const auto& name, const auto& victim) {
       // The victim itself becomes the FIFO, and each further call makes it anew. Links made
       // earlier still lead to it, since a symbolic link stores a path.
       std::filesystem::remove(victim);
       ASSERT_EQ(mkfifo(victim.c_str(), 0600), 0);
       std::filesystem::create_symlink(victim, name);
     }},
};

TEST(FolderTest, APlantedLinkFifoOrDeviceIsNeverWrittenNorHangsARead) {
  for (const Planted& planted : kPlanted) {
    SCOPED_TRACE(planted.what);
    test::TempDir dir;
    const std::filesystem::path victim = dir / "victim";
    test::WriteFile(victim, "the player's other file");
    std::filesystem::create_directories(dir / "data");
    for (const char* name : {"file", "temp", "new", "lock"})
      planted.make(dir / "data" / name, victim);
    std::string error;
    std::optional<Folder> folder = Folder::Open(dir / "data", error);
    ASSERT_TRUE(folder) << error;

    // Reading follows a link to a regular file (a player's own link); nothing else is opened.
    std::string problem;
    const std::optional<std::string> read = folder->Read("file", 1000, problem);
    // This follows links, so it holds only for the link to the victim while that is still an
    // ordinary file.
    if (std::filesystem::is_regular_file(dir / "data/file")) {
      EXPECT_EQ(read, "the player's other file");
    } else {
      EXPECT_FALSE(read);
      EXPECT_EQ(problem, "it is no regular file");
    }
    EXPECT_FALSE(folder->WriteNew("new", "bytes"));
    // Creating a new file has to fail on the name itself, even where the name is a link.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(folder->OpenRegular("lock", error), -1);
    EXPECT_NE(error.find("remove it"), std::string::npos) << error;

    // The temporary name is taken back and the file replaced, never written through.
    ASSERT_TRUE(folder->Replace("file", "temp", "new bytes", error)) << error;
    EXPECT_EQ(folder->Read("file", 1000, problem), "new bytes") << problem;
    // Looking at the name without following it means that a leftover link would count as existing,
    // wherever it leads.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "data/temp")));
    // In the last case the victim is a FIFO, and reading it would wait for a writer.
    if (std::filesystem::is_regular_file(victim)) {
      EXPECT_EQ(test::ReadFile(victim), "the player's other file");
    }
  }
}

TEST(FolderTest, MoveNoReplaceNeverReplacesAndFallsBackToAHardLink) {
  test::TempDir dir;
  test::WriteFile(dir / "a", "A");
  test::WriteFile(dir / "taken", "T");
  engine::FolderCalls noRenameNoReplace = engine::FolderCalls::System();
  // Stands for a file system that does not support renaming without replacement, which reports
  // EINVAL; the move then has to go by a hard link, which also fails with EEXIST on a taken name.
  noRenameNoReplace.renameNoReplace = [](int, const char*, const char*) {
    errno = EINVAL;
    return -1;
  };
  for (const engine::FolderCalls& calls : {engine::FolderCalls::System(), noRenameNoReplace}) {
    std::string error;
    std::optional<Folder> folder = Folder::Open(dir.Path(), error, calls);
    ASSERT_TRUE(folder) << error;
    EXPECT_FALSE(folder->MoveNoReplace("a", "taken"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(test::ReadFile(dir / "taken"), "T");
    ASSERT_TRUE(folder->MoveNoReplace("a", "b"));
    // The old name must be gone: a hard link alone would leave both a and b.
    EXPECT_EQ(folder->Names(), (std::vector<std::string>{"b", "taken"}));
    // Moves the file back, so the second set of calls starts from the same names.
    ASSERT_TRUE(folder->MoveNoReplace("b", "a"));
  }
}

TEST(FolderTest, IsAtPathUntilTheFolderIsRemovedOrReplaced) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "data");
  std::string error;
  const std::optional<Folder> folder = Folder::Open(dir / "data", error);
  ASSERT_TRUE(folder) << error;
  EXPECT_TRUE(folder->IsAtPath());
  // The open Folder follows the directory to its new name, so only the comparison with the path
  // can notice the change.
  std::filesystem::rename(dir / "data", dir / "moved");
  EXPECT_FALSE(folder->IsAtPath());
  std::filesystem::create_directories(dir / "data");
  EXPECT_FALSE(folder->IsAtPath()) << "another folder under the same name";
}

}  // namespace
