#include "engine/settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "support/AssetsFolder.h"

namespace {

class SettingsTest : public testing::Test {
 protected:
  void TearDown() override { unsetenv("QUORVIX_PROFILE_KEY"); }
  test::AssetsFolder dir_;
  // Reads the file once, for this test.
  engine::App app_;
};

TEST_F(SettingsTest, FileValuesAndEnvironmentOverride) {
  test::WriteFile(dir_ / "settings.json", R"({"profile_key": "abc", "rate": 3, "on": true})");
  EXPECT_EQ(engine::Settings::Get("profile_key"), "abc");
  EXPECT_EQ(engine::Settings::Get("rate"), "3");
  EXPECT_EQ(engine::Settings::Get("on"), "true");
  EXPECT_EQ(engine::Settings::Get("absent"), std::nullopt);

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

TEST_F(SettingsTest, EachAppReadsTheFileOnce) {
  test::WriteFile(dir_ / "settings.json", R"({"rate": "1"})");
  EXPECT_EQ(engine::Settings::Get("rate"), "1");
  test::WriteFile(dir_ / "settings.json", R"({"rate": "2"})");
  EXPECT_EQ(engine::Settings::Get("rate"), "1");
  {
    engine::App next;
    EXPECT_EQ(engine::Settings::Get("rate"), "2");
  }
  EXPECT_EQ(engine::Settings::Get("rate"), "1") << "the first app kept what it read";
}

TEST(SettingsNames, EnvironmentNameOfKey) {
  EXPECT_EQ(engine::Settings::EnvironmentName("profile_key"), "QUORVIX_PROFILE_KEY");
  EXPECT_EQ(engine::Settings::EnvironmentName("time.url-v2"), "QUORVIX_TIME_URL_V2");
}

}  // namespace
