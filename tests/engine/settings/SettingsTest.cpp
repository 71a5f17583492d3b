/*
 * Checks how a setting is looked up: an environment variable first, when a prefix is set, then
 * settings.json in the assets folder. The file is read at the first lookup and kept by the current
 * App, so a test writes it before its first Get and makes another App to have it read again.
 * Damaged files are logged and count as empty.
 */
#include "engine/settings/Settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/Context.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/platform/AppName.h"
#include "support/AssetsFolder.h"

namespace {

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override { engine::Settings::SetEnvironmentPrefix("GAME_"); }
  // Environment variables belong to the whole process, so one left set would reach the tests that
  // run later.
  void TearDown() override { unsetenv("GAME_PROFILE_KEY"); }
  test::AssetsFolder dir_;
  // Reads the file once, for this test.
  engine::App app_;
};

TEST_F(SettingsTest, FileValuesAndEnvironmentOverride) {
  // The fixture's App exists already, so the file has to be read at the first Get and not when the
  // App is made.
  test::WriteFile(dir_ / "settings.json", R"({"profile_key": "abc", "rate": 3, "on": true})");
  EXPECT_EQ(engine::Settings::Get("profile_key"), "abc");
  // Values that are not strings come back as their JSON text.
  EXPECT_EQ(engine::Settings::Get("rate"), "3");
  EXPECT_EQ(engine::Settings::Get("on"), "true");
  EXPECT_EQ(engine::Settings::Get("absent"), std::nullopt);

  // The file has been read by now, yet the variable still takes effect: the environment is looked
  // at on each Get, not stored along with the file.
  setenv("GAME_PROFILE_KEY", "from-env", 1);
  EXPECT_EQ(engine::Settings::Get("profile_key"), "from-env");
  engine::Settings::SetEnvironmentPrefix("");
  EXPECT_EQ(engine::Settings::Get("profile_key"), "abc") << "no prefix, no override";
}

TEST_F(SettingsTest, MalformedFileIsReportedAndReadsAsEmpty) {
  test::WriteFile(dir_ / "settings.json", R"({"profile_key": )");
  engine::LogCapture log;
  EXPECT_EQ(engine::Settings::Get("profile_key"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "settings.json is not a JSON object"));
  // Require hands back the given default, but unlike an absent key in Get it logs an error too.
  EXPECT_EQ(engine::Settings::Require("profile_key", "dflt"), "dflt");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing \"profile_key\""));
}

TEST_F(SettingsTest, AFifoOrAFileNestedTooDeepIsReportedWithoutBlocking) {
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
  // open would hang the test.
  ASSERT_EQ(mkfifo((dir_ / "settings.json").c_str(), 0600), 0);
  engine::LogCapture log;
  EXPECT_EQ(engine::Settings::Get("profile_key"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "settings.json (it is no regular file)"));

  std::filesystem::remove(dir_ / "settings.json");
  // 100000 nested arrays could exhaust the stack of a recursive parser, so the depth must be
  // limited.
  test::WriteFile(dir_ / "settings.json", std::string(100000, '[') + std::string(100000, ']'));
  // The fixture's App has already read the FIFO as empty; a new one is needed to look at the new
  // file.
  engine::App next;
  EXPECT_EQ(engine::Settings::Get("profile_key"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "(it nests deeper than"));
}

TEST_F(SettingsTest, EachAppReadsTheFileOnce) {
  test::WriteFile(dir_ / "settings.json", R"({"rate": "1"})");
  EXPECT_EQ(engine::Settings::Get("rate"), "1");
  test::WriteFile(dir_ / "settings.json", R"({"rate": "2"})");
  EXPECT_EQ(engine::Settings::Get("rate"), "1");
  {
    // The inner App becomes the current one and reads the changed file. When the block ends, the
    // first App is current again with its own values.
    engine::App next;
    EXPECT_EQ(engine::Settings::Get("rate"), "2");
  }
  EXPECT_EQ(engine::Settings::Get("rate"), "1") << "the first app kept what it read";
}

TEST(SettingsNames, EnvironmentNameOfKeyFollowsTheProgramsName) {
  engine::Context context;
  engine::CurrentContext current(context);
  engine::Settings::SetEnvironmentPrefix(
      engine::AppName{"my-game.2", "My Game"}.EnvironmentPrefix());
  // Letters become capitals, and the dash and dots become underscores, in the program's name as
  // well as in the key.
  EXPECT_EQ(engine::Settings::EnvironmentName("profile_key"), "MY_GAME_2_PROFILE_KEY");
  EXPECT_EQ(engine::Settings::EnvironmentName("time.url-v2"), "MY_GAME_2_TIME_URL_V2");
  engine::Settings::SetEnvironmentPrefix("");
  // Without a prefix there is no variable name at all, so a bare PROFILE_KEY cannot override a
  // setting.
  EXPECT_EQ(engine::Settings::EnvironmentName("profile_key"), "");
}

}  // namespace
