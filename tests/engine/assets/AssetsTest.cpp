/*
 * Checks how asset names become file contents and which names are refused. The tests fill a
 * temporary assets folder and load by name, at once with LoadText or later with LoadTextAsync,
 * whose callback runs in Assets::Update. A refusal gives nullopt and an error line in the log.
 */
#include "engine/assets/Assets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "support/AssetsFolder.h"

namespace {

class AssetsTest : public testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(dir_ / "Data/Level.bytes", "lvl");
    test::WriteFile(dir_ / "Data/slots.data", "slots");
    test::WriteFile(dir_ / "UI/MainPanel.json", "{}");
  }
  test::AssetsFolder dir_;
  engine::App app_;
};

TEST_F(AssetsTest, NamesResolveWithOrWithoutExtension) {
  EXPECT_EQ(engine::Assets::LoadText("Data/Level"), "lvl");
  EXPECT_EQ(engine::Assets::LoadText("Data/slots.data"), "slots");
  EXPECT_EQ(engine::Assets::LoadText("UI/MainPanel"), "{}");
}

TEST_F(AssetsTest, MissingAndEscapingNamesAreRefused) {
  // The file is really there, so the refusal comes from the path and not from a missing file.
  test::WriteFile(dir_.Path().parent_path() / "outside.txt", "secret");
  engine::LogCapture log;
  EXPECT_EQ(engine::Assets::LoadText("Nope"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing asset \"Nope\""));
  EXPECT_EQ(engine::Assets::LoadText("../outside"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "outside the assets folder"));
  // Joining an absolute path to a folder with std::filesystem drops the folder, so such a name
  // leads outside without any "..".
  EXPECT_EQ(engine::Assets::LoadText("/etc/passwd"), std::nullopt);
}

// Each would block the read forever, stream without end, or take all memory; each is refused at
// once with a line naming the file.
TEST_F(AssetsTest, AnythingButARegularFileOfSaneSizeIsRefusedWithoutReading) {
  ASSERT_EQ(mkfifo((dir_ / "UI/Fifo.json").c_str(), 0600), 0);
  // The link itself lies in the folder; what counts is the endless device it leads to.
  std::filesystem::create_symlink("/dev/zero", dir_ / "UI/Zero.json");
  {
    // Sparse: no disk space taken.
    test::WriteFile(dir_ / "UI/Huge.json", "");
    // One byte over the limit.
    ASSERT_EQ(truncate((dir_ / "UI/Huge.json").c_str(), engine::Assets::kMaxBytes + 1), 0);
  }
  // A folder does not count as a match for the name, so the report is a missing asset.
  std::filesystem::create_directories(dir_ / "UI/Folder.json");
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"UI/Fifo", "no regular file"},
      {"UI/Zero", "no regular file"},
      {"UI/Huge", "more than"},
      {"UI/Folder", "missing asset"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case, so a line from an earlier one cannot satisfy the check.
    engine::LogCapture log;
    EXPECT_EQ(engine::Assets::LoadText(c.name), std::nullopt) << c.name;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.why)) << c.name;
  }
}

TEST_F(AssetsTest, AsyncLoadCompletesOnALaterUpdate) {
  std::vector<std::string> got;
  engine::Assets::LoadTextAsync("Data/Level", [&](std::optional<std::string> text) {
    got.push_back(text.value_or("<none>"));
    // A request made while completing waits for the next update.
    engine::Assets::LoadTextAsync(
        "Missing", [&](std::optional<std::string> t) { got.push_back(t.value_or("<none>")); });
  });
  EXPECT_TRUE(got.empty());
  engine::LogCapture log;
  // Answers only the request made before it; the one for "Missing" is added during this call and
  // gets its nullopt from the second.
  engine::Assets::Update();
  EXPECT_EQ(got, std::vector<std::string>{"lvl"});
  engine::Assets::Update();
  EXPECT_EQ(got, (std::vector<std::string>{"lvl", "<none>"}));
}

}  // namespace
