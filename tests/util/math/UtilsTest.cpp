/*
 * Checks the small helpers for whole-number logarithms, shuffling, path lengths, random points
 * around a target, local time stamps and device identity. The random helpers are seeded before
 * use, which makes their results repeatable. Time stamps depend on a pinned clock and the TZ
 * variable, which the time test sets and removes again.
 */
#include "util/math/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <numeric>

#include <glm/geometric.hpp>

#include "engine/app/AppFacts.h"
#include "engine/app/Random.h"
#include "engine/loop/App.h"
#include "util/device/DeviceUtil.h"
#include "util/device/TimeUtils.h"
#include "util/math/GameUtil.h"

namespace {

TEST(UtilsTest, Log2AndCheck2n) {
  struct Case {
    int value;
    int log2;
    bool powerOfTwo;
  };
  // Log2 rounds down: 1023 lies between 512 and 1024 and gives 9. Zero and negative values give 0
  // and do not count as powers of two.
  const Case cases[] = {{2048, 11, true}, {3, 1, false}, {1, 0, true},     {0, 0, false},
                        {-8, 0, false},   {2, 1, true},  {1023, 9, false}, {1 << 30, 30, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Utils::Log2(c.value), c.log2);
    EXPECT_EQ(Utils::Check2n(c.value), c.powerOfTwo);
  }
}

TEST(UtilsTest, ShuffleIsAPermutationDrivenByTheSeed) {
  std::vector<int> base(20);
  std::iota(base.begin(), base.end(), 0);
  engine::Random::Seed(7);
  std::vector<int> first = base;
  EXPECT_EQ(&Utils::Shuffle(first), &first);
  engine::Random::Seed(7);
  std::vector<int> again = base;
  Utils::Shuffle(again);
  EXPECT_EQ(first, again);
  // Holds for the sequence of seed 7; a shuffle may in principle return the starting order, so
  // another seed would need checking.
  EXPECT_NE(first, base);
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, base);

  std::vector<int> none;
  std::vector<int> one = {9};
  Utils::Shuffle(none);
  Utils::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{9});
}

TEST(GameUtilTest, PathLength) {
  // Sums the straight legs: 5 for the 3-4 step and 12 along z make 17. One point or none has no
  // leg, so the length is 0.
  EXPECT_FLOAT_EQ(GameUtil::GetPathLen({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}), 17.0f);
  EXPECT_FLOAT_EQ(GameUtil::GetPathLen({{1, 2, 3}}), 0.0f);
  EXPECT_FLOAT_EQ(GameUtil::GetPathLen({}), 0.0f);
}

TEST(GameUtilTest, RandomPositionsStayOnTheirRing) {
  engine::Random::Seed(3);
  const glm::vec3 target(10, 5, -2);
  const glm::vec3 current(10, 5, 8);  // straight along +z from the target
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    const glm::vec3 anywhere = GameUtil::GetRandomPos(target, 4.0f) - target;
    EXPECT_FLOAT_EQ(anywhere.y, 0.0f);
    // The ring reaches from 0.8 of the radius to the radius, here 3.2 to 4; the small margin takes
    // up float rounding.
    EXPECT_GE(glm::length(anywhere), 0.8f * 4.0f - 1e-4f);
    EXPECT_LE(glm::length(anywhere), 4.0f + 1e-4f);

    const glm::vec3 sameSide = GameUtil::GetRandomPos(current, target, 2.0f) - target;
    EXPECT_GE(sameSide.z, -1e-4f);
    EXPECT_GE(glm::length(sameSide), 0.8f * 2.0f - 1e-4f);
    EXPECT_LE(glm::length(sameSide), 2.0f + 1e-4f);
  }
  // With both points equal there is no direction to take, and normalising a zero vector would give
  // NaN.
  const glm::vec3 coincident = GameUtil::GetRandomPos(target, target, 1.0f);
  EXPECT_FALSE(std::isnan(coincident.x));
}

TEST(TimeUtilsTest, LocalSecondsRoundedHalfToEven) {
  using namespace std::chrono;
  engine::App app;           // whose clock is pinned
  setenv("TZ", "UTC-3", 1);  // POSIX: three hours east of UTC
  tzset();
  struct Case {
    int64_t unixSeconds;
    milliseconds fraction;
    int64_t stamp;
  };
  const int64_t offset = 3 * 3600;
  // Exact halves go to the even second: 1000.5 becomes 1000 and 1001.5 becomes 1002, each plus the
  // offset of 10800 s.
  const Case cases[] = {{1000, milliseconds(0), 1000 + offset},
                        {1000, milliseconds(499), 1000 + offset},
                        {1000, milliseconds(500), 1000 + offset},
                        {1001, milliseconds(500), 1002 + offset},
                        {1000, milliseconds(501), 1001 + offset}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unixSeconds * 1000 + c.fraction.count());
    engine::AppFacts::PinNow(engine::LocalClock::time_point(seconds(c.unixSeconds)) + c.fraction);
    EXPECT_EQ(TimeUtils::GetTimeStamp(), c.stamp);
  }
  unsetenv("TZ");
  tzset();
}

TEST(DeviceUtilTest, IdentityComesFromTheDevice) {
  EXPECT_EQ(DeviceUtil::DeviceIdentifier(), engine::AppFacts::DeviceId());
  EXPECT_FALSE(DeviceUtil::DeviceIdentifier().empty());
  EXPECT_EQ(DeviceUtil::DeviceModel(), engine::AppFacts::DeviceModel());
}

}  // namespace
