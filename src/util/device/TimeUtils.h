#pragma once

#include <cstdint>

class TimeUtils {
 public:
  // Seconds from 1970-01-01 00:00:00 to the device's local date and time, rounded to the
  // nearest second (halves to even). It exceeds the UTC timestamp by the local UTC offset.
  static int64_t GetTimeStamp();
};
