/*
 * Checks how settings are looked up: in settings.json, with an environment variable taking
 * precedence, and with an error line when the file cannot be used. Loaded values are kept, so a
 * test that changes the file calls Reload before the next Get.
 */
#include "engine/settings/Settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "engine/log/Log.h"
#include "support/AssetsFolder.h"

namespace {

class SettingsTest : public testing::Test {
 protected:
  // The file is read by a later Get, so each test can still write it first.
  void SetUp() override { engine::Settings::Reload(); }
  void TearDown() override {
    // Loaded settings and the environment belong to the whole process and would otherwise reach
    // the next test.
    engine::Settings::Reload();
    unsetenv("QUORVIX_PROFILE_KEY");
  }
  test::AssetsFolder dir_;
};

TEST_F(SettingsTest, FileValuesAndEnvironmentOverride) {
  test::WriteFile(dir_ / "settings.json", R"({"profile_key": "abc", "rate": 3, "on": true})");
  EXPECT_EQ(engine::Settings::Get("profile_key"), "abc");
  EXPECT_EQ(engine::Settings::Get("rate"), "3");
  EXPECT_EQ(engine::Settings::Get("on"), "true");
  EXPECT_EQ(engine::Settings::Get("absent"), std::nullopt);

  // Takes effect without a Reload, although the file's values are already loaded.
  setenv("QUORVIX_PROFILE_KEY", "from-env", 1);
  EXPECT_EQ(engine::Settings::Get("profile_key"), "from-env");
}

TEST_F(SettingsTest, MalformedFileIsReportedAndReadsAsEmpty) {
  test::WriteFile(dir_ / "settings.json", R"({"profile_key": )");
  engine::LogCapture log;
  EXPECT_EQ(engine::Settings::Get("profile_key"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "settings.json is not a JSON object"));
  EXPECT_EQ(engine::Settings::Require("profile_key", "dflt"), "dflt");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing \"profile_key\""));
}

TEST_F(SettingsTest, AFifoOrAFileNestedTooDeepIsReportedWithoutBlocking) {
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so a plain read
  // would hang the test.
  ASSERT_EQ(mkfifo((dir_ / "settings.json").c_str(), 0600), 0);
  engine::LogCapture log;
  EXPECT_EQ(engine::Settings::Get("profile_key"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "settings.json (it is no regular file)"));

  // Has to go first, or writing the next file would open the FIFO and wait for a reader.
  std::filesystem::remove(dir_ / "settings.json");
  test::WriteFile(dir_ / "settings.json", std::string(100000, '[') + std::string(100000, ']'));
  engine::Settings::Reload();
  EXPECT_EQ(engine::Settings::Get("profile_key"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "(it nests deeper than"));
}

TEST(SettingsNames, EnvironmentNameOfKey) {
  EXPECT_EQ(engine::Settings::EnvironmentName("profile_key"), "QUORVIX_PROFILE_KEY");
  // Letters become upper case, and the dot and the hyphen both become underscores.
  EXPECT_EQ(engine::Settings::EnvironmentName("time.url-v2"), "QUORVIX_TIME_URL_V2");
}

}  // namespace
