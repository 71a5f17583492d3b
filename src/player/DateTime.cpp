/*
 * Converts a DateTime to its text or local calendar day, and text back to a moment. Writing splits
 * the moment into local fields and appends the offset. Reading moves one position through the text
 * with Digits and Char, checks the ranges, and turns the fields into seconds since 1970. A text
 * with an offset is worked out by arithmetic alone, while one without it depends on the device's
 * time zone.
 */
#include "player/DateTime.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

using std::chrono::days;
using std::chrono::seconds;
using std::chrono::sys_days;

// FromIso8601 matches this as a whole text before parsing, so the same date with a "Z" or an
// offset is read as an ordinary moment.
constexpr std::string_view kEmptyText = "0001-01-01T00:00:00";

// Reads `count` digits at `pos`, moving past them.
bool Digits(std::string_view text, size_t& pos, size_t count, int& out) {
  // The width is fixed, so "7-" fails as a two-digit field. On failure pos has not moved, but out
  // may hold a partial number and must not be used.
  if (pos + count > text.size())
    return false;
  out = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (std::isdigit(static_cast<unsigned char>(c)) == 0)
      return false;
    out = out * 10 + (c - '0');
  }
  pos += count;
  return true;
}

// Moves on only when the character matches, so a caller can also use it to try an optional one,
// such as the dot before a fraction.
bool Char(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c)
    return false;
  ++pos;
  return true;
}

// The moment of a local date and time, as the device's time zone says.
int64_t LocalToUnix(int year, int month, int day, int hour, int minute, int second) {
  // tm counts years from 1900 and months from 0. A tm_isdst of -1 makes mktime work out whether
  // summer time applies; 0 would read a summer time as standard time.
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&local));
}

}  // namespace

std::chrono::year_month_day DateTime::LocalDate() const {
  if (!moment_)
    return std::chrono::year_month_day{std::chrono::year{1}, std::chrono::month{1},
                                       std::chrono::day{1}};
  const std::tm local = engine::AppFacts::ToLocal(*moment_);
  return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                     std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                     std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::string DateTime::ToIso8601() const {
  if (!moment_)
    return std::string(kEmptyText);
  const std::tm local = engine::AppFacts::ToLocal(*moment_);
  char text[64];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string out = text;

  // The remainder, not the moment less its floor: the clock's first moment has no whole second
  // below it to subtract.
  auto part = moment_->time_since_epoch() % std::chrono::seconds(1);
  // The remainder has the sign of the moment. A quarter second before 1970 leaves -0.25 s, which
  // becomes 0.75 s counted from the whole second below.
  if (part < part.zero())
    part += std::chrono::seconds(1);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(part).count();
  // 250000000 prints as ".250000000" and is trimmed to ".25". Since nanos is not 0, a digit always
  // remains after the dot.
  if (nanos != 0) {
    std::snprintf(text, sizeof(text), ".%09lld", static_cast<long long>(nanos));
    std::string fraction = text;
    fraction.erase(fraction.find_last_not_of('0') + 1);
    out += fraction;
  }
  // The sign is taken off first so that the divisions work on a positive number: -12600 seconds
  // gives 3 hours and 30 minutes, written "-03:30".
  const long offset = local.tm_gmtoff;
  const long magnitude = offset < 0 ? -offset : offset;
  std::snprintf(text, sizeof(text), "%c%02ld:%02ld", offset < 0 ? '-' : '+', magnitude / 3600,
                magnitude / 60 % 60);
  return out + text;
}

std::optional<DateTime> DateTime::FromIso8601(std::string_view text) {
  if (text == kEmptyText)
    return DateTime();
  size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!Digits(text, pos, 4, year) || !Char(text, pos, '-') || !Digits(text, pos, 2, month) ||
      !Char(text, pos, '-') || !Digits(text, pos, 2, day) || !Char(text, pos, 'T') ||
      !Digits(text, pos, 2, hour) || !Char(text, pos, ':') || !Digits(text, pos, 2, minute) ||
      !Char(text, pos, ':') || !Digits(text, pos, 2, second)) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  // Refuses days such as 2026-02-30, which mktime would otherwise carry over to 2 March. A leap
  // second written as 60 is refused too.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;

  int64_t nanos = 0;
  if (Char(text, pos, '.')) {
    // The first digit is worth 100000000 ns, so ".25" adds 200000000 and 50000000. After nine
    // digits scale is 0: further digits are read over but add nothing.
    int64_t scale = 100000000;
    const size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) != 0) {
      nanos += (text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    if (pos == start)
      return std::nullopt;
  }

  int64_t unix = 0;
  if (pos == text.size()) {
    unix = LocalToUnix(year, month, day, hour, minute, second);
  } else {
    int offset = 0;
    if (!Char(text, pos, 'Z')) {
      // The index is in range because pos is short of the end here and a failed Char does not move
      // it.
      const char sign = text[pos++];
      int offsetHours = 0, offsetMinutes = 0;
      if ((sign != '+' && sign != '-') || !Digits(text, pos, 2, offsetHours))
        return std::nullopt;
      // The result is ignored because the colon is optional: "+0130" reads as "+01:30".
      Char(text, pos, ':');
      if (!Digits(text, pos, 2, offsetMinutes) || offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
      offset = (offsetHours * 3600 + offsetMinutes * 60) * (sign == '-' ? -1 : 1);
    }
    if (pos != text.size())
      return std::nullopt;
    // Days since 1970-01-01. The offset is subtracted to reach UTC: 19:46:32+01:00 is 18:46:32
    // UTC.
    const int64_t dayNumber = sys_days(date).time_since_epoch().count();
    unix = dayNumber * 86400 + hour * 3600 + minute * 60 + second - offset;
  }
  return DateTime(engine::AppFacts::FromUnixTime(unix, nanos));
}
