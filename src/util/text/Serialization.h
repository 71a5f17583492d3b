#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonGuard.h"

// JSON forms of a list, {"target": [...]}, and of a dictionary, {"keys": [...], "values": [...]}
// with entries paired by position.
template <class... Types>
class Serialization;

template <class T>
class Serialization<T> {
 public:
  Serialization() = default;
  explicit Serialization(std::vector<T> list) : target(std::move(list)) {}
  const std::vector<T>& ToList() const { return target; }

  friend void to_json(nlohmann::json& j, const Serialization& s) { j = {{"target", s.target}}; }
  friend void from_json(const nlohmann::json& j, Serialization& s) {
    j.at("target").get_to(s.target);
  }

  std::vector<T> target;
};

template <class TKey, class TValue>
class Serialization<TKey, TValue> {
 public:
  Serialization() = default;
  explicit Serialization(std::map<TKey, TValue> dictionary) : target(std::move(dictionary)) {}
  const std::map<TKey, TValue>& ToDictionary() const { return target; }

  // Reads the pairs (keys[i], values[i]) for i below the smaller count. Nothing, with the reason
  // in `error`, for a text that is not such an object or that repeats a key.
  static std::optional<Serialization> FromJson(std::string_view json, std::string* error = nullptr);
  std::string ToJson() const { return nlohmann::json(*this).dump(); }

  friend void to_json(nlohmann::json& j, const Serialization& s) {
    nlohmann::json keys = nlohmann::json::array();
    nlohmann::json values = nlohmann::json::array();
    for (const auto& [key, value] : s.target) {
      keys.push_back(key);
      values.push_back(value);
    }
    j = {{"keys", std::move(keys)}, {"values", std::move(values)}};
  }
  // Throws a JSON type error for ill-typed members and std::invalid_argument for a repeated key.
  friend void from_json(const nlohmann::json& j, Serialization& s) {
    const auto keys = j.at("keys").get<std::vector<TKey>>();
    const auto values = j.at("values").get<std::vector<TValue>>();
    std::map<TKey, TValue> read;
    for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i) {
      if (!read.emplace(keys[i], values[i]).second) {
        throw std::invalid_argument("repeated key at index " + std::to_string(i));
      }
    }
    s.target = std::move(read);
  }

  std::map<TKey, TValue> target;
};

template <class TKey, class TValue>
std::optional<Serialization<TKey, TValue>> Serialization<TKey, TValue>::FromJson(
    std::string_view json, std::string* error) {
  std::string problem;
  const std::optional<nlohmann::json> doc =
      engine::ParseJsonWithin(json, engine::kInputJsonLimits, problem);
  if (!doc) {
    if (error != nullptr)
      *error = problem;
    return std::nullopt;
  }
  try {
    return doc->get<Serialization>();
  } catch (const std::exception& e) {
    if (error != nullptr)
      *error = e.what();
    return std::nullopt;
  }
}
