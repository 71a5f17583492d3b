#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonGuard.h"

// Reads and writes a list as the JSON object {"Items": [...]}. T is any type the JSON library
// converts (plain values, or records with to_json / from_json).
class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> Items;
  };

  // The "Items" list of the JSON object (empty when the object has none); nothing when the text
  // is not a JSON object or an item does not read as T.
  template <class T>
  static std::optional<std::vector<T>> FromJson(std::string_view json);
  template <class T>
  static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false);
};

template <class T>
std::optional<std::vector<T>> JsonHelper::FromJson(std::string_view json) {
  std::string problem;
  const nlohmann::json doc =
      engine::ParseJsonWithin(json, engine::kInputJsonLimits, problem).value_or(nullptr);
  if (!doc.is_object())
    return std::nullopt;
  Wrapper<T> wrapper;
  try {
    if (const auto items = doc.find("Items"); items != doc.end() && !items->is_null()) {
      wrapper.Items = items->template get<std::vector<T>>();
    }
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  return std::move(wrapper.Items);
}

template <class T>
std::string JsonHelper::ToJson(const std::vector<T>& array, bool prettyPrint) {
  const nlohmann::json doc = {{"Items", array}};
  return doc.dump(prettyPrint ? 4 : -1);
}
