#include "player/PlayerInfo.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

ordered_json ToValue(const DateTime& date) {
  return date.ToIso8601();
}

ordered_json ToValue(const std::vector<ItemInfo>& items) {
  ordered_json list = ordered_json::array();
  for (const ItemInfo& item : items) {
    list.push_back(
        {{"itemDetailType", static_cast<int>(item.itemDetailType)}, {"x", item.x}, {"y", item.y}});
  }
  return list;
}

template <class T>
ordered_json ToValue(const T& value) {
  return value;
}

// Each reader returns an error text, empty on success; `out` changes only on success.
std::string Read(const json& value, int& out) {
  if (!value.is_number())
    return "expects an integer";
  const double d = value.get<double>();
  if (std::trunc(d) != d || d < std::numeric_limits<int>::min() ||
      d > std::numeric_limits<int>::max()) {
    return "expects an integer in the range of int";
  }
  out = value.is_number_float() ? static_cast<int>(d) : static_cast<int>(value.get<int64_t>());
  return {};
}

std::string Read(const json& value, double& out) {
  if (!value.is_number())
    return "expects a number";
  out = value.get<double>();
  return {};
}

std::string Read(const json& value, bool& out) {
  if (!value.is_boolean())
    return "expects true or false";
  out = value.get<bool>();
  return {};
}

std::string Read(const json& value, std::string& out) {
  if (!value.is_string())
    return "expects a text";
  out = value.get<std::string>();
  return {};
}

std::string Read(const json& value, DateTime& out) {
  const std::optional<DateTime> date =
      value.is_string() ? DateTime::FromIso8601(value.get<std::string>()) : std::nullopt;
  if (!date)
    return "expects an ISO 8601 date and time";
  out = *date;
  return {};
}

std::string Read(const json& value, ItemInfo& out);
template <class T>
std::string Read(const json& value, std::vector<T>& out);

// Reads the key of the object into `out` when it is present and not null.
template <class T>
std::string ReadKey(const json& object, const char* key, T& out) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null())
    return {};
  if (std::string error = Read(*found, out); !error.empty())
    return std::string(key) + " " + error;
  return {};
}

std::string Read(const json& value, ItemInfo& out) {
  if (!value.is_object())
    return "expects an object";
  int kind = static_cast<int>(out.itemDetailType);
  for (std::string error : {ReadKey(value, "itemDetailType", kind), ReadKey(value, "x", out.x),
                            ReadKey(value, "y", out.y)}) {
    if (!error.empty())
      return error;
  }
  out.itemDetailType = static_cast<DetailType>(kind);
  return {};
}

template <class T>
std::string Read(const json& value, std::vector<T>& out) {
  if (!value.is_array())
    return "expects a list";
  std::vector<T> list(value.size());
  for (size_t i = 0; i < list.size(); ++i) {
    if (std::string error = Read(value[i], list[i]); !error.empty())
      return "entry " + std::to_string(i) + " " + error;
  }
  out = std::move(list);
  return {};
}

}  // namespace

std::string PlayerInfo::ToJson() const {
  ordered_json doc = ordered_json::object();
  auto write = [&doc](const char* name, const auto& field) { doc[name] = ToValue(field); };
  VisitFields(*this, write);
  return doc.dump();
}

std::optional<PlayerInfo> PlayerInfo::FromJson(std::string_view text, std::string* error) {
  const json doc = json::parse(text, nullptr, false);
  std::string problem;
  PlayerInfo info;
  if (!doc.is_object()) {
    problem = "the profile is no JSON object";
  } else {
    auto read = [&](const char* name, auto& field) {
      if (problem.empty())
        problem = ReadKey(doc, name, field);
    };
    VisitFields(info, read);
  }
  if (!problem.empty()) {
    if (error != nullptr)
      *error = problem;
    return std::nullopt;
  }
  return info;
}
