#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonGuard.h"
#include "engine/log/Log.h"

// Lenient conversions of table cells and other texts: a text that does not parse gives 0.
class StringUtil {
 public:
  // A decimal integer with an optional sign and surrounding white space; 0 when the text is
  // absent, empty, not an integer ("12.5") or out of range.
  static int32_t ToInt(std::optional<std::string_view> str);
  static int64_t ToLong(std::optional<std::string_view> str);
  // A decimal number with an optional sign, fraction and exponent; 0 when it does not parse
  // or is not finite.
  static float ToFloat(std::optional<std::string_view> str);
  // True exactly when the text parses as the integer 1.
  static bool ToBool(std::optional<std::string_view> str);

  // Nothing for an absent or empty text; otherwise the text read as a JSON array of T. On a read
  // error the error log gets "配置错误：" and the reader's message, and the list is empty.
  template <class T>
  static std::optional<std::vector<T>> ToList(std::optional<std::string_view> str);
  // Nothing for an absent or empty text; otherwise the text split on '|', each part a JSON array
  // of T. On a read error the message is logged and the lists read before it are returned.
  template <class T>
  static std::optional<std::vector<std::vector<T>>> ToNestList(std::optional<std::string_view> str);

 private:
  template <class T>
  static bool ReadList(std::string_view text, std::vector<T>& out);
};

template <class T>
bool StringUtil::ReadList(std::string_view text, std::vector<T>& out) {
  std::string problem;
  const std::optional<nlohmann::json> doc =
      engine::ParseJsonWithin(text, engine::kInputJsonLimits, problem);
  if (!doc) {
    engine::Log::Error("配置错误：" + problem);
    return false;
  }
  try {
    out = doc->get<std::vector<T>>();
    return true;
  } catch (const nlohmann::json::exception& e) {
    engine::Log::Error(std::string("配置错误：") + e.what());
    return false;
  }
}

template <class T>
std::optional<std::vector<T>> StringUtil::ToList(std::optional<std::string_view> str) {
  if (!str || str->empty())
    return std::nullopt;
  std::vector<T> list;
  if (!ReadList(*str, list))
    list.clear();
  return list;
}

template <class T>
std::optional<std::vector<std::vector<T>>> StringUtil::ToNestList(
    std::optional<std::string_view> str) {
  if (!str || str->empty())
    return std::nullopt;
  std::vector<std::vector<T>> lists;
  std::string_view rest = *str;
  while (true) {
    const size_t bar = rest.find('|');
    std::vector<T> list;
    if (!ReadList(rest.substr(0, bar), list))
      break;
    lists.push_back(std::move(list));
    if (bar == std::string_view::npos)
      break;
    rest.remove_prefix(bar + 1);
  }
  return lists;
}
