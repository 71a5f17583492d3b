#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace engine {

using LocalClock = std::chrono::system_clock;

// Facts about the running application and device.
class AppFacts {
 public:
  static std::string Version();
  // A stable identifier of this installation, kept in the data folder.
  static std::string DeviceId();
  static std::string DeviceModel();
  // The locale the user reads messages in, as the system names it ("zh_CN.UTF-8"): the first of
  // LC_ALL, LC_MESSAGES and LANG that is set and not empty; "C" when none is.
  static std::string MessagesLocale();

  // The running app's wall-clock now: the system's, unless PinNow fixed it; a system clock
  // beyond what LocalClock holds (past 2262) gives its last moment.
  static LocalClock::time_point Now();
  // The moment `seconds` and `nanoseconds` after 1970 UTC, clamped to what LocalClock holds
  // instead of wrapping round: from 1677-09-21T00:12:44Z (a whole second) to its last moment in
  // 2262.
  static LocalClock::time_point FromUnixTime(int64_t seconds, int64_t nanoseconds = 0);
  // Fixes the running app's now (nothing: the system's again), for that app alone.
  static void PinNow(std::optional<LocalClock::time_point> now);
  // Broken-down local time of a time point.
  static std::tm ToLocal(LocalClock::time_point t);
  static int64_t UnixSeconds();
};

}  // namespace engine
