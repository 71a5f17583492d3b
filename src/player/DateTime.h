#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/app/AppFacts.h"

// A date and time of the profile: a moment on the local clock, or the empty date (none yet).
// Its text form is ISO 8601 in local time with the local UTC offset,
// "2026-12-22T19:46:32.25+01:00", the fraction only when there is one; the empty date's text is
// "0001-01-01T00:00:00". A moment reads back from its text exactly.
class DateTime {
 public:
  using TimePoint = engine::LocalClock::time_point;

  // The empty date.
  DateTime() = default;
  explicit DateTime(TimePoint moment) : moment_(moment) {}
  // The local now (engine::AppFacts::Now, which tests pin).
  static DateTime Now() { return DateTime(engine::AppFacts::Now()); }

  bool IsEmpty() const { return !moment_.has_value(); }
  const std::optional<TimePoint>& Moment() const { return moment_; }
  // The local calendar day; the empty date's is 0001-01-01.
  std::chrono::year_month_day LocalDate() const;

  std::string ToIso8601() const;
  // The moment of an ISO 8601 date and time ("YYYY-MM-DDThh:mm:ss", an optional fraction, and an
  // optional "Z" or "+hh:mm" / "-hh:mm"; without one, local time). Nothing for another text; a
  // moment beyond what the clock holds (about 1677 to 2262) is its first or last moment.
  // "0001-01-01T00:00:00" is the empty date.
  static std::optional<DateTime> FromIso8601(std::string_view text);

  bool operator==(const DateTime&) const = default;

 private:
  std::optional<TimePoint> moment_;
};

inline std::ostream& operator<<(std::ostream& out, const DateTime& date) {
  return out << date.ToIso8601();
}
