/*
 * Feeds Unix times, as seconds plus nanoseconds, through FromUnixTime and checks that one outside
 * the range of LocalClock comes back as the nearest end of that range.
 */
#include "engine/app/AppFacts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using engine::AppFacts;
using engine::LocalClock;

TEST(AppFactsTest, AMomentBeyondTheClockIsClampedNeverWrapped) {
  using std::chrono::nanoseconds;
  // The clock's largest count is 9223372036854775807 ns, which is this many whole seconds plus
  // 854775807 ns.
  constexpr int64_t kMaxSeconds = 9223372036;     // 2262-04-11T23:47:16Z
  // The lower clamp stops at this whole second, so one nanosecond earlier still gives kFirst and
  // not the smaller time_point::min().
  constexpr int64_t kFirstSeconds = -9223372036;  // 1677-09-21T00:12:44Z
  const LocalClock::time_point kFirst{std::chrono::seconds(kFirstSeconds)};
  struct Case {
    const char* name;
    int64_t seconds;
    int64_t nanoseconds;
    LocalClock::time_point moment;
  };
  const Case cases[] = {
      {"2026", 1767225600, 5, LocalClock::time_point(nanoseconds(1767225600000000005))},
      {"before 1970", -1, 0, LocalClock::time_point(nanoseconds(-1000000000))},
      {"the last second the clock holds", kMaxSeconds, 854775807, LocalClock::time_point::max()},
      {"a nanosecond past it", kMaxSeconds, 854775808, LocalClock::time_point::max()},
      {"2300", 10413792000, 0, LocalClock::time_point::max()},
      {"the year 9999", 253402300799, 0, LocalClock::time_point::max()},
      {"the first second the clock holds whole", kFirstSeconds, 0, kFirst},
      {"a nanosecond before it", kFirstSeconds, -1, kFirst},
      {"1600", -11676096000, 0, kFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AppFacts::FromUnixTime(c.seconds, c.nanoseconds), c.moment);
  }
}

}  // namespace
