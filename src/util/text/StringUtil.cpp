/*
 * Turns loosely written cell texts into numbers without ever reporting a failure. Each conversion
 * goes through Parse, which gets a cleaned view from NumberText and accepts it when the number
 * fills it to the end. The views point into the caller's text, so nothing is copied.
 */
#include "util/text/StringUtil.h"

#include <charconv>
#include <cmath>

namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kWhite = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kWhite);
  // Stops here for a blank text, since the subtraction below needs a real first position.
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// The trimmed text, without a leading '+' (which from_chars does not take). Empty when nothing
// that could be a number remains.
std::string_view NumberText(std::optional<std::string_view> str) {
  if (!str)
    return {};
  std::string_view text = Trim(*str);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // A second sign is refused, as otherwise "+-5" would lose its plus and be read as -5.
    if (text.empty() || text.front() == '-' || text.front() == '+')
      return {};
  }
  return text;
}

template <class N>
N Parse(std::optional<std::string_view> str) {
  const std::string_view text = NumberText(str);
  N value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left after the number counts as a failure: for an integer "12.5" stops at the point and
  // gives 0, while " +7 " gives 7.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    return N{};
  return value;
}

}  // namespace

int32_t StringUtil::ToInt(std::optional<std::string_view> str) {
  return Parse<int32_t>(str);
}

int64_t StringUtil::ToLong(std::optional<std::string_view> str) {
  return Parse<int64_t>(str);
}

float StringUtil::ToFloat(std::optional<std::string_view> str) {
  const float value = Parse<float>(str);
  // from_chars also accepts words such as "inf" and "nan", which are turned into 0 here.
  return std::isfinite(value) ? value : 0.0f;
}

bool StringUtil::ToBool(std::optional<std::string_view> str) {
  // "1", "+1" and "01" are true; "true" does not parse as a number and so is false.
  return ToInt(str) == 1;
}
