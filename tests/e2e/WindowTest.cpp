// The game in real windows, under a virtual display with a window manager (Xvfb and openbox, as
// scripts/install-deps brings them).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Child.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kXvfb = "/usr/bin/Xvfb";
const fs::path kOpenbox = "/usr/bin/openbox";
const fs::path kXdotool = "/usr/bin/xdotool";

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  return text;
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const fs::path& tool : {kXvfb, kOpenbox, kXdotool}) {
      if (!fs::exists(tool))
        GTEST_SKIP() << tool << " is missing: scripts/install-deps installs it";
    }
    // Xvfb picks a free display and names it on its standard output.
    display_.emplace(kXvfb,
                     std::vector<std::string>{"-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                                              "1280x1024x24"},
                     std::map<std::string, std::string>{}, dir_ / "xvfb.txt");
    const std::optional<std::string> number = display_->ReadLine();
    ASSERT_TRUE(number) << test::ReadFile(dir_ / "xvfb.txt");
    env_ = {{"DISPLAY", ":" + *number},
            {"SDL_VIDEODRIVER", ""},
            {"XDG_RUNTIME_DIR", ""},
            {"LSAN_OPTIONS",
             std::string("suppressions=") + LSAN_SUPPRESSIONS + ":print_suppressions=0"}};
    // openbox runs its start-up command once it manages the screen.
    manager_.emplace(kOpenbox, std::vector<std::string>{"--startup", "/bin/echo managing"}, env_,
                     dir_ / "openbox.txt");
    std::optional<std::string> line;
    while ((line = manager_->ReadLine()) && *line != "managing") {
    }
    ASSERT_TRUE(line) << test::ReadFile(dir_ / "openbox.txt");
  }

  void TearDown() override {
    for (std::optional<test::Child>* child : {&manager_, &display_}) {
      if (*child) {
        (*child)->Signal(SIGTERM);
        (*child)->Wait(10);
      }
    }
  }

  // What xdotool prints for `args`; a wait for a window that never shows ends after 30 s.
  std::string Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> bounded = {"30", kXdotool.string()};
    bounded.insert(bounded.end(), args.begin(), args.end());
    std::string out, err;
    EXPECT_EQ(test::RunToEnd("/usr/bin/timeout", bounded, env_, err, &out), 0) << err;
    return Trimmed(out);
  }

  // A windowed game on the folder `data` in `scene`, and its window once it shows.
  std::string StartGame(std::optional<test::Child>& game, const fs::path& data,
                        const std::string& scene) {
    game.emplace(QUORVIX_EXE,
                 std::vector<std::string>{"--data-dir", data.string(), "--scene", scene}, env_,
                 data.string() + ".txt");
    return Xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(game->Pid())});
  }

  test::TempDir dir_;
  std::optional<test::Child> display_;
  std::optional<test::Child> manager_;
  std::map<std::string, std::string> env_;
};

TEST_F(WindowTest, ASecondStartRaisesTheFirstWindowAndEnds) {
  // The developer entry draws nothing once shown: its copy waits idle for input.
  for (const std::string scene : {"Start", "DevEntry"}) {
    SCOPED_TRACE(scene);
    const fs::path data = dir_ / scene;
    std::optional<test::Child> first, other;
    const std::string window = StartGame(first, data, scene);
    ASSERT_FALSE(window.empty());
    // Another window over it, with the focus.
    const std::string cover = StartGame(other, dir_ / (scene + "-other"), "Start");
    Xdotool({"windowactivate", "--sync", cover});
    ASSERT_EQ(Xdotool({"getactivewindow"}), cover);

    std::string err;
    EXPECT_EQ(test::RunToEnd(QUORVIX_EXE, {"--data-dir", data.string()}, env_, err), 0);
    EXPECT_EQ(err, "[warning] Quorvix is already running on the data folder " + data.string() +
                       "; its window is brought to the front\n");
    // The window manager acts on the request in its own time; a bounded look, no sleep.
    std::string active;
    for (int look = 0; look < 500 && active != window; ++look)
      active = Xdotool({"getactivewindow"});
    EXPECT_EQ(active, window) << "the first window is in front with the focus";

    for (std::optional<test::Child>* game : {&first, &other}) {
      (*game)->Signal(SIGTERM);
      EXPECT_EQ((*game)->Wait(30), 0);
    }
    EXPECT_TRUE(fs::exists(data / "prefs.json")) << "the first copy saved as it ended";
    EXPECT_FALSE(fs::exists(data / "quorvix.sock")) << "its socket went with it";
  }
}

}  // namespace
