/*
 * Checks two parts of the developer entry screen: the parser that takes a time stamp out of a
 * network reply, and the object pool counters. The parser is called directly with reply texts,
 * while the counters are read from the label of the loaded scene after a click on its pool button.
 * The scene test steps the app until it asks for no further frame, because a label that is stale
 * at that moment would stay so on screen.
 */
#include "screens/DevEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/object/World.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "screens/ScreensFixture.h"

namespace {

TEST(DevEntryTest, TheNetworkTimeIsReadFromDataTOrRefusedWithTheReason) {
  // A stamp may come as a number or as a quoted number. 18446744073709551615 is 2^64 - 1: unquoted
  // it is valid JSON but too large for int64_t, quoted it fails as a whole number.
  // 9223372036854775807, the largest int64_t, is still accepted.
  struct Case {
    std::string reply;
    std::optional<int64_t> stamp;
    std::string why;
  } cases[] = {
      {R"({"data": {"t": "1700000000123"}})", 1700000000123, ""},
      {R"({"api": "x", "data": {"t": 1700000000}})", 1700000000, ""},
      {"<html>busy</html>", std::nullopt, "not JSON"},
      {R"({"t": 5})", std::nullopt, "no data.t"},
      {R"({"data": "5"})", std::nullopt, "no data.t"},
      {R"({"data": {"t": "soon"}})", std::nullopt, "not a whole number"},
      {R"({"data": {"t": 1.5}})", std::nullopt, "not a whole number"},
      {"[1, 2]", std::nullopt, "no data.t"},
      {R"({"data": {"t": 18446744073709551615}})", std::nullopt, "beyond any time"},
      {R"({"data": {"t": "18446744073709551615"}})", std::nullopt, "not a whole number"},
      {R"({"data": {"t": 9223372036854775807}})", 9223372036854775807, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    std::string why;
    EXPECT_EQ(DevEntry::ReadTimeStamp(c.reply, why), c.stamp);
    // The reason is matched as a part of the text, so the wording around it is free to change.
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

class DevEntrySceneTest : public test::ScreensFixture {
 protected:
  // The fixture's own startup object goes first, so that the loaded scene runs alone. EXPECT is
  // used because a constructor cannot hold a fatal ASSERT.
  DevEntrySceneTest() {
    engine::World::DestroyImmediate(startup);
    EXPECT_TRUE(engine::Template::LoadScene(app.GetWorld(), "DevEntry"));
    Frames(2);
  }
  std::string PoolText() const {
    const engine::Node* pool = app.GetWorld().Find("DevEntry/Info/Pool");
    return pool != nullptr ? pool->GetComponent<engine::Label>()->Text() : "<no pool text>";
  }
};

// A window sleeps once nothing asks for a frame: by then the counters show the objects back.
TEST_F(DevEntrySceneTest, ThePoolCountersAreCurrentWhenTheLoopFallsAsleep) {
  engine::Node* take = app.GetWorld().Find("DevEntry/Buttons/Btn_Pool");
  ASSERT_NE(take, nullptr);
  take->GetComponent<engine::Button>()->Click();
  Frames(1);
  EXPECT_NE(PoolText().find("out 3"), std::string::npos) << PoolText();
  int frames = 0;
  // Each step jumps over the wait the app reports, but by no less than a 60th of a second, so that
  // the clock advances even when the wait is zero. The bound of 1000 turns a loop that stays awake
  // into a failure.
  for (; frames < 1000 && app.IdleWait() != engine::App::kNever; ++frames)
    app.Step(std::max(app.IdleWait(), 1.0 / 60));
  EXPECT_LT(frames, 1000) << "the loop falls asleep";
  EXPECT_NE(PoolText().find("out 0"), std::string::npos) << PoolText();
  EXPECT_NE(PoolText().find("delayed 0"), std::string::npos) << PoolText();
}

}  // namespace
