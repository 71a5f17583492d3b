// The executable as a new player meets it on a desktop: no display, moved or installed copies,
// two copies on one data folder, a data folder that cannot be written, the command line.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Child.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The environment of a player's shell: a real video driver is looked for, not the tests' dummy.
std::map<std::string, std::string> PlayerEnv(std::map<std::string, std::string> more = {}) {
  // emplace leaves a key the caller has already set, so a test that passes its own QUORVIX_ASSETS
  // keeps it, and the empty value here removes the variable only for the others.
  more.emplace("SDL_VIDEODRIVER", "");
  more.emplace("QUORVIX_ASSETS", "");
  // With print_suppressions=0 the leak checker does not add its summary of matched suppressions to
  // standard error, where one test allows a single line.
  more.emplace("LSAN_OPTIONS",
               std::string("suppressions=") + LSAN_SUPPRESSIONS + ":print_suppressions=0");
  return more;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class DesktopTest : public testing::Test {
 protected:
  // The data folder is the same for each call within a test, so a later run meets what an earlier
  // one left there. The extra arguments go last.
  std::vector<std::string> Headless(const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--headless", "--seed", "1", "--data-dir",
                                     (dir_ / "data").string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  test::TempDir dir_;
  std::string err_;
};

TEST_F(DesktopTest, WithoutADisplayItSaysSoInOneLineAndMakesNothing) {
  // The empty value removes DISPLAY from the child's environment, while the other one names a
  // display that nothing should be serving, so both the unset and the unreachable case are run.
  for (const char* display : {"", ":4711"}) {
    SCOPED_TRACE(std::string("DISPLAY=") + display);
    const auto code = test::RunToEnd(
        QUORVIX_EXE, {"--data-dir", (dir_ / "data").string()},
        PlayerEnv({{"DISPLAY", display}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", ""}}), err_);
    ASSERT_TRUE(code) << "it must end by itself";
    EXPECT_EQ(*code, 1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(err_.rfind("[error] cannot open a window: no display", 0), 0u) << err_;
    // The first newline must also be the last character. An empty text would pass as well, since
    // npos equals 0 - 1, but the prefix check above rules that out.
    EXPECT_EQ(err_.find('\n'), err_.size() - 1) << "one line, and nothing of SDL's: " << err_;
    EXPECT_FALSE(fs::exists(dir_ / "data")) << "nothing is made before the start can succeed";
  }
}

TEST_F(DesktopTest, AMovedBuildAndAnInstalledCopyFindTheirAssets) {
  const fs::path exe = QUORVIX_EXE;
  const fs::path moved = dir_ / "moved";
  fs::create_directories(moved / "app");
  // The copy repeats the layout of the build: the executable sits in one folder and the assets lie
  // beside that folder, not beside the executable.
  fs::copy_file(exe, moved / "app/quorvix");
  fs::copy(exe.parent_path().parent_path() / "assets", moved / "assets",
           fs::copy_options::recursive);
  EXPECT_EQ(test::RunToEnd(moved / "app/quorvix", Headless({"--frames", "3"}), PlayerEnv(), err_),
            0)
      << err_;

  const fs::path prefix = dir_ / "prefix";
  // The command goes through the shell, so the single quotes keep paths with spaces in one piece.
  const std::string install = std::string("'") + CMAKE_COMMAND + "' --install '" + BUILD_DIR +
                              "' --prefix '" + prefix.string() + "' > /dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);
  std::vector<std::string> installed;
  for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
    if (entry.is_regular_file())
      installed.push_back(fs::relative(entry.path(), prefix).string());
  }
  // Each installed file must fall under one of the known places, so a new install rule that puts
  // something elsewhere fails here until the list is extended.
  for (const std::string& file : installed) {
    SCOPED_TRACE(file);
    const auto under = [&](const char* folder) { return file.rfind(folder, 0) == 0; };
    EXPECT_TRUE(file == "bin/quorvix" || under("share/quorvix/assets/") ||
                under("share/applications/") || under("share/icons/hicolor/") ||
                under("share/metainfo/") || file == "share/man/man6/quorvix.6.gz" ||
                file == "share/doc/quorvix/copyright")
        << "an install holds the game, its assets, what the desktop shows of it and its "
           "manual page and copyright file";
  }
  // From bin/ the assets are in ../share/quorvix/assets, a different place relative to the
  // executable than in the moved build above.
  EXPECT_EQ(test::RunToEnd(prefix / "bin/quorvix", Headless({"--frames", "3"}), PlayerEnv(), err_),
            0)
      << err_;
  // Tables and atlases come along, not only the copied files.
  EXPECT_TRUE(fs::exists(prefix / "share/quorvix/assets/Data/Level.bytes"));
  EXPECT_TRUE(fs::exists(prefix / "share/quorvix/assets/Atlases/DemoAtlas.png"));
}

TEST_F(DesktopTest, AStartUpWindowWhoseTemplateFailsStopsTheGame) {
  const fs::path shipped = fs::path(QUORVIX_EXE).parent_path().parent_path() / "assets";
  const std::pair<const char*, const char*> cases[] = {
      {"syntax error", "{\"name\": \"GamePanel\","},
      {"unknown key", R"({"name": "GamePanel", "colour": 1})"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // Each case breaks a full copy of its own, which leaves the shipped assets whole for the other
    // tests. The first text stops in the middle of an object and cannot be parsed; the second is
    // valid JSON and fails only for its key.
    const fs::path assets = dir_ / name;
    fs::copy(shipped, assets, fs::copy_options::recursive);
    test::WriteFile(assets / "UI/GamePanel.json", text);
    const auto code = test::RunToEnd(
        QUORVIX_EXE, Headless({"--frames", "30", "--assets", assets.string()}), {}, err_);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(Contains(err_, "the start-up window GamePanel did not open")) << err_;
  }
}

TEST_F(DesktopTest, WithoutAssetsTheFoldersLookedInAreNamed) {
  // The executable is put in a bin folder with no assets around it, so that the search runs
  // through its whole list: for alone/bin these are alone/bin/assets, alone/share/quorvix/assets
  // and alone/assets.
  const fs::path alone = dir_ / "alone/bin";
  fs::create_directories(alone);
  fs::copy_file(QUORVIX_EXE, alone / "quorvix");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    // Folders the error message must mention. With an override only the overriding folder is
    // listed here.
    std::vector<std::string> named;
  };
  const std::string nowhere = (dir_ / "nowhere").string();
  const std::vector<Case> cases = {
      {"beside the executable",
       {},
       {},
       {(alone / "assets").string(), (dir_ / "alone/share/quorvix/assets").string(),
        (dir_ / "alone/assets").string()}},
      {"--assets", {"--assets", nowhere}, {}, {nowhere}},
      {"--assets=", {"--assets=" + nowhere}, {}, {nowhere}},
      {"QUORVIX_ASSETS", {}, {{"QUORVIX_ASSETS", nowhere}}, {nowhere}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto code = test::RunToEnd(alone / "quorvix", Headless(c.args), PlayerEnv(c.env), err_);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(Contains(err_, "cannot find the game's assets")) << err_;
    for (const std::string& folder : c.named)
      EXPECT_TRUE(Contains(err_, folder)) << folder << "\n" << err_;
  }
  // An override that holds the assets wins over a copy that has none beside it.
  const fs::path assets = fs::path(QUORVIX_EXE).parent_path().parent_path() / "assets";
  EXPECT_EQ(
      test::RunToEnd(alone / "quorvix", Headless({"--frames=2", "--assets=" + assets.string()}),
                     PlayerEnv(), err_),
      0)
      << err_;
}

TEST_F(DesktopTest, ASecondCopyOnTheSameDataFolderStopsAndTheFirstKeepsItsProfile) {
  // Whatever becomes of the lock file while the first copy runs, the folder stays its own.
  for (const char* lockFile : {"kept", "removed", "replaced"}) {
    SCOPED_TRACE(lockFile);
    test::TempDir dir;
    const std::vector<std::string> args = {"--headless", "--seed", "1", "--data-dir",
                                           (dir / "data").string()};
    std::vector<std::string> scripted = args;
    scripted.insert(scripted.end(), {"--script", "-"});
    test::Child first(QUORVIX_EXE, scripted, {}, dir / "first.txt");
    first.Send("frames 2\ndump -\n");
    // The dump's line arrives only after the first copy has run its frames, so its start is over
    // before the lock file is touched and the second copy begins. Without this wait the two starts
    // would race.
    ASSERT_TRUE(first.ReadLine()) << "the first copy is running";
    if (std::string(lockFile) != "kept")
      fs::remove(dir / "data/quorvix.lock");
    // A replaced file is a new one under the old name, and a lock held on the removed file does
    // not cover it. The second copy must be refused all the same.
    if (std::string(lockFile) == "replaced")
      test::WriteFile(dir / "data/quorvix.lock", "");

    std::vector<std::string> framed = args;
    framed.insert(framed.end(), {"--frames", "2"});
    EXPECT_EQ(test::RunToEnd(QUORVIX_EXE, framed, {}, err_), 1);
    EXPECT_TRUE(Contains(err_, (dir / "data").string() + " is in use by another copy")) << err_;

    first.Send("frames 2\nquit\n");
    EXPECT_EQ(first.Wait(), 0);
    // With exceptions turned off, a missing or broken file gives a discarded value, which the
    // is_object check reports as a test failure.
    const nlohmann::json store =
        nlohmann::json::parse(test::ReadFile(dir / "data/prefs.json"), nullptr, false);
    ASSERT_TRUE(store.is_object());
    EXPECT_TRUE(store.contains("PlayerInfo")) << "the first copy saved on quit";
    // With the first gone the folder is free again.
    EXPECT_EQ(test::RunToEnd(QUORVIX_EXE, framed, {}, err_), 0) << err_;
  }
}

TEST_F(DesktopTest, ADataFolderOthersCanWriteIsRefusedWithHowToMendIt) {
  fs::create_directories(dir_ / "data");
  // The mode is set by chmod because the umask would take bits away from a mode given at creation.
  chmod((dir_ / "data").c_str(), 0777);
  EXPECT_EQ(test::RunToEnd(QUORVIX_EXE, Headless({"--frames", "1"}), {}, err_), 1);
  EXPECT_TRUE(Contains(err_,
                       "can be written by others (mode 0777); make it yours only with: "
                       "chmod 700 '" +
                           (dir_ / "data").string() + "'"))
      << err_;
  // The refusal comes before anything is written, so not even a lock file is left behind.
  EXPECT_TRUE(fs::is_empty(dir_ / "data"));
}

TEST_F(DesktopTest, ADataFolderRemovedWhileTheGameRunsIsMadeAgainTheOwnersOnlyAndHeld) {
  test::Child first(QUORVIX_EXE, Headless({"--script", "-"}), {}, dir_ / "first.txt");
  first.Send("frames 2\ndump -\n");
  ASSERT_TRUE(first.ReadLine()) << "the first copy is running";
  // This takes the lock file and any saved profile along with the folder.
  fs::remove_all(dir_ / "data");
  // The pause makes the game save, and the dump after it gives a line to wait for, so the folder
  // is looked at only once the save is done.
  first.Send("pause\nresume\ndump -\n");
  ASSERT_TRUE(first.ReadLine()) << "the pause saved";
  struct stat info {};
  ASSERT_EQ(stat((dir_ / "data").c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions to compare.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The folder is a new one, so this refusal shows that the running game holds the remade folder
  // too, not just the one it started with.
  EXPECT_EQ(test::RunToEnd(QUORVIX_EXE, Headless({"--frames", "2"}), {}, err_), 1);
  EXPECT_TRUE(Contains(err_, "is in use by another copy")) << err_;
  first.Send("quit\n");
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "data/prefs.json"));
}

TEST_F(DesktopTest, ADataFolderThatCannotBeWrittenStopsTheStart) {
  // A plain file as the parent stops even root from making the folder, so this half runs before
  // the skip for root below.
  test::WriteFile(dir_ / "file", "not a folder");
  auto code = test::RunToEnd(
      QUORVIX_EXE, {"--headless", "--frames", "1", "--data-dir", (dir_ / "file/data").string()}, {},
      err_);
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(
      Contains(err_, "the data folder " + (dir_ / "file/data").string() + " cannot be made"))
      << err_;

  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not stop root";
  fs::create_directories(dir_ / "locked");
  chmod((dir_ / "locked").c_str(), 0500);
  code = test::RunToEnd(QUORVIX_EXE,
                        {"--headless", "--frames", "1", "--data-dir", (dir_ / "locked").string()},
                        {}, err_);
  chmod((dir_ / "locked").c_str(), 0700);
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(Contains(err_, "cannot be written")) << err_;
}

TEST_F(DesktopTest, AFolderMadeForTheDataIsTheOwnersOnly) {
  // Neither level exists yet, and the parent made on the way must be as private as the data folder
  // itself.
  const fs::path data = dir_ / "new/nested";
  ASSERT_EQ(test::RunToEnd(QUORVIX_EXE, {"--headless", "--frames=1", "--data-dir=" + data.string()},
                           {}, err_),
            0)
      << err_;
  for (const fs::path& made : {dir_ / "new", data}) {
    SCOPED_TRACE(made.string());
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
}

TEST_F(DesktopTest, TheCommandLineNamesWhatItAccepts) {
  std::string out;
  EXPECT_EQ(test::RunToEnd(QUORVIX_EXE, {"--version"}, {}, err_, &out), 0);
  EXPECT_EQ(out.rfind("quorvix ", 0), 0u) << out;

  out.clear();
  // The variable names the parent folder: /xdg gives /xdg/quorvix.
  EXPECT_EQ(test::RunToEnd(QUORVIX_EXE, {"--help"}, {{"XDG_DATA_HOME", "/xdg"}}, err_, &out), 0);
  for (const char* part : {"--data-dir DIR", "Demo, DevEntry, Loading, Start, Widgets", "MainPanel",
                           "GMPanel", "data folder: /xdg/quorvix"}) {
    EXPECT_TRUE(Contains(out, part)) << part << "\n" << out;
  }
  // Never under the current folder: a relative XDG_DATA_HOME is ignored, a missing HOME is the
  // user's home in the password database.
  const passwd* user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  // The space at the end makes sure the path stops there, so a longer folder name does not match.
  const std::string home = "data folder: " + std::string(user->pw_dir) + "/.local/share/quorvix ";
  for (const auto& env : std::vector<std::map<std::string, std::string>>{
           {{"HOME", ""}, {"XDG_DATA_HOME", ""}}, {{"HOME", ""}, {"XDG_DATA_HOME", "rel/x"}}}) {
    SCOPED_TRACE(env.at("XDG_DATA_HOME"));
    out.clear();
    EXPECT_EQ(test::RunToEnd(QUORVIX_EXE, {"--help"}, env, err_, &out), 0);
    EXPECT_TRUE(Contains(out, home)) << out;
  }

  // A refused command line and the text its error must hold; the texts go on to the accepted
  // values, so a player can correct the call from the message alone.
  struct Case {
    std::vector<std::string> args;
    std::string names;
  };
  for (const Case& c : std::vector<Case>{
           {{"--scene=Nope"},
            "no scene \"Nope\"; the scenes are: Demo, DevEntry, Loading, Start, Widgets"},
           {{"--open", "Nope"}, "no window type \"Nope\"; the types are: MainPanel, "},
           {{"--bogus"}, "unknown option --bogus; the options are: --headless"}}) {
    SCOPED_TRACE(c.args[0]);
    // A mistake on the command line exits with 2, while the failed starts in the other tests exit
    // with 1.
    EXPECT_EQ(test::RunToEnd(QUORVIX_EXE, Headless(c.args), {}, err_), 2);
    EXPECT_TRUE(Contains(err_, c.names)) << err_;
  }
}

}  // namespace
