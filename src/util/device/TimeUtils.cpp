/*
 * Turns the engine's clock into whole local seconds: floor to a second, shift by the local offset,
 * then round on the leftover fraction.
 */
#include "util/device/TimeUtils.h"

#include <chrono>

#include "engine/app/AppFacts.h"

int64_t TimeUtils::GetTimeStamp() {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  using std::chrono::seconds;
  const engine::LocalClock::time_point now = engine::AppFacts::Now();
  const auto whole = std::chrono::floor<seconds>(now);
  const auto fraction = duration_cast<std::chrono::nanoseconds>(now - whole);
  int64_t stamp = duration_cast<seconds>(whole.time_since_epoch()).count() +
                  engine::AppFacts::ToLocal(now).tm_gmtoff;
  constexpr std::chrono::nanoseconds kHalf = milliseconds(500);
  // Parity is taken after the offset is added: a local 100.5 s stays 100, 101.5 s becomes 102.
  if (fraction > kHalf || (fraction == kHalf && stamp % 2 != 0))
    ++stamp;
  return stamp;
}
