/*
 * Checks that one holder at a time owns a data folder and that taking it neither harms nor exposes
 * other files. Acquire makes the folder if needed, refuses unsuitable ones with a reason in the
 * error text, tries a write and returns a lock that lasts as long as the object. Confirm is called
 * later on a held lock: it puts back a lock file or folder that has vanished, and fails when
 * another holder has taken the path. The tests work on real temporary folders, changing them
 * between these two calls.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/Store.h"
#include "support/TempDir.h"

namespace {

using engine::DataLock;

// Gives the permission bits alone, or 0 when the path can't be read, which no expected mode here
// equals.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

std::unique_ptr<DataLock> Acquire(const std::filesystem::path& dir, std::string& error) {
  return DataLock::Acquire(dir, "game", error);
}

TEST(DataFolderTest, AFolderItMakesIsTheOwnersOnlyAndHoldsOnlyTheLockFile) {
  test::TempDir dir;
  std::string error;
  const std::unique_ptr<DataLock> lock = Acquire(dir / "a/b", error);
  ASSERT_TRUE(lock) << error;
  EXPECT_EQ(ModeOf(dir / "a"), 0700u);
  EXPECT_EQ(ModeOf(dir / "a/b"), 0700u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "a/b"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"game.lock"}) << "the write check leaves nothing";

  test::WriteFile(dir / "file", "x");
  EXPECT_FALSE(Acquire(dir / "file", error));
  // Finding the text at position 0 makes this a check of how the message starts; the system's own
  // reason may follow.
  EXPECT_EQ(error.rfind("the data folder " + (dir / "file").string() + " cannot be made: ", 0), 0u)
      << error;
}

TEST(DataFolderTest, AFolderOthersCanWriteIsRefusedWithHowToMendIt) {
  // Write access for the group, for everyone else, and for both. One of the two is enough for a
  // refusal.
  for (const mode_t mode : {0775, 0757, 0777}) {
    SCOPED_TRACE(mode);
    test::TempDir dir;
    std::filesystem::create_directories(dir / "data");
    // The mode is set in a second step because the umask would take bits away from a mode given at
    // creation.
    chmod((dir / "data").c_str(), mode);
    std::string error;
    EXPECT_FALSE(Acquire(dir / "data", error));
    EXPECT_NE(error.find("can be written by others"), std::string::npos) << error;
    EXPECT_NE(error.find("chmod 700 '" + (dir / "data").string() + "'"), std::string::npos)
        << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "data")) << "nothing is made in it";
  }
  test::TempDir dir;
  chmod(dir.Path().c_str(), 0755);
  std::string error;
  EXPECT_TRUE(Acquire(dir.Path(), error)) << "readable by others is the player's choice";
}

TEST(DataFolderTest, OneHolderAtATimeWhateverHappensToTheLockFile) {
  struct Case {
    const char* name;
    void (*change)(const std::filesystem::path& lockFile);
  };
  const Case cases[] = {
      {"kept", [](const std::filesystem::path&) {}},
      {"removed", [](const std::filesystem::path& file) { std::filesystem::remove(file); }},
      {"replaced",
       [](const std::filesystem::path& file) {
         std::filesystem::remove(file);
         test::WriteFile(file, "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::string error;
    std::unique_ptr<DataLock> first = Acquire(dir.Path(), error);
    ASSERT_TRUE(first) << error;
    c.change(dir / "game.lock");
    // The second try comes from this same process, so the lock has to tell two holders apart even
    // when they share a process id. It must also hold when the file it would look at is gone or is
    // a new one.
    EXPECT_FALSE(Acquire(dir.Path(), error));
    EXPECT_NE(error.find(dir.Path().string() + " is in use by another copy of game"),
              std::string::npos)
        << error;
    EXPECT_TRUE(first->Confirm(error)) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "game.lock")) << "put back";
    first.reset();
    // The lock made here is a temporary that is released at the end of the statement.
    EXPECT_TRUE(Acquire(dir.Path(), error)) << "released with its holder: " << error;
  }
}

TEST(DataFolderTest, APlantedLinkUnderTheLockOrTheWriteCheckIsNeverFollowed) {
  for (const std::string& name :
       std::vector<std::string>{"game.lock", ".write-check-" + std::to_string(getpid())}) {
    SCOPED_TRACE(name);
    test::TempDir dir;
    test::WriteFile(dir / "victim", "the player's other file");
    mkdir((dir / "data").c_str(), 0700);
    std::filesystem::create_symlink(dir / "victim", dir / "data" / name);
    std::string error;
    const std::unique_ptr<DataLock> lock = Acquire(dir / "data", error);
    // A link in place of the lock file ends the attempt, while one in place of the write check
    // doesn't stop it. In both cases the file behind the link must keep its text.
    if (name == "game.lock") {
      EXPECT_FALSE(lock);
      EXPECT_NE(error.find("game.lock is a link; remove it"), std::string::npos) << error;
    } else {
      EXPECT_TRUE(lock) << error;
    }
    EXPECT_EQ(test::ReadFile(dir / "victim"), "the player's other file");
  }
  test::TempDir dir;
  // Opening a pipe can block until the other end is opened, so this case also shows that the
  // refusal comes without waiting.
  ASSERT_EQ(mkfifo((dir / "game.lock").c_str(), 0600), 0);
  std::string error;
  EXPECT_FALSE(Acquire(dir.Path(), error));
  EXPECT_NE(error.find("game.lock is not a regular file"), std::string::npos) << error;
}

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0)
    _exit(0);
  // Collecting the child matters: until then it stays in the process table and its id would still
  // seem to be in use.
  waitpid(child, nullptr, 0);
  return child;
}

TEST(DataFolderTest, FilesOfStartsThatAreGoneAreRemovedAndNoOthers) {
  test::TempDir dir;
  const std::string gonePid = std::to_string(EndedProcess());
  // The parent process is alive and isn't this one, so its files must be taken for those of
  // another running copy.
  const std::string livePid = std::to_string(getppid());
  const std::vector<std::string> gone = {".write-check-" + gonePid, "device-id.tmp-" + gonePid};
  // Kept are files of a live process, names whose ending is no number, a name with nothing before
  // ".tmp-", and a plain file.
  const std::vector<std::string> kept = {".write-check-" + livePid, "device-id.tmp-" + livePid,
                                         ".write-check-x",          "notes.tmp-x",
                                         ".tmp-" + gonePid,         "notes"};
  for (const std::vector<std::string>* names : {&gone, &kept}) {
    for (const std::string& name : *names)
      test::WriteFile(dir / name, "ok");
  }
  std::string error;
  const std::unique_ptr<DataLock> lock = Acquire(dir.Path(), error);
  ASSERT_TRUE(lock) << error;
  for (const std::string& name : gone)
    EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const std::string& name : kept)
    EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}

TEST(DataFolderTest, AFolderRemovedWhileHeldIsMadeAgainTheOwnersOnlyAndLocked) {
  test::TempDir dir;
  const std::filesystem::path data = dir / "data";
  std::string error;
  const std::unique_ptr<DataLock> lock = Acquire(data, error);
  ASSERT_TRUE(lock) << error;
  engine::Store store(data);
  // The lambda holds a reference to the lock. The store is declared after it and so is destroyed
  // first, which keeps the reference valid for the store's whole life.
  store.SetCheckBeforeFlush([&lock](std::string& why) { return lock->Confirm(why); });
  store.Set("k", "v");
  std::filesystem::remove_all(data);

  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(ModeOf(data), 0700u);
  // A second store reads the folder anew, so the value has to come from disk and not from the
  // first store's memory.
  EXPECT_EQ(engine::Store(data).Get("k"), "v");
  EXPECT_FALSE(Acquire(data, error)) << "the made folder is held";
  EXPECT_NE(error.find("is in use"), std::string::npos) << error;
}

TEST(DataFolderTest, AFolderPutInPlaceByAnotherHolderStopsTheSaves) {
  test::TempDir dir;
  const std::filesystem::path data = dir / "data";
  std::string error;
  const std::unique_ptr<DataLock> lock = Acquire(data, error);
  ASSERT_TRUE(lock) << error;
  // The held lock moves away with its folder, which leaves the path free for the next Acquire to
  // make and lock a new one.
  std::filesystem::rename(data, dir / "moved");
  const std::unique_ptr<DataLock> other = Acquire(data, error);
  ASSERT_TRUE(other) << error;
  EXPECT_FALSE(lock->Confirm(error));
  EXPECT_NE(error.find("is in use by another copy"), std::string::npos) << error;
  EXPECT_NE(error.find("nothing more is saved"), std::string::npos) << error;
}

}  // namespace
