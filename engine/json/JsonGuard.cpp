/*
 * Parses JSON text only after checking its size and nesting, and reports every refusal as a
 * problem text instead of an exception. The size is compared first, so the linear depth scan never
 * runs over an oversized text. One overload also watches the parser's events to record repeated
 * keys and keep the first value of each.
 */
#include "engine/json/JsonGuard.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

bool JsonDeeperThan(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        // The opening bracket counts before the test: with limit 1, "[[" reaches depth 2 and is
        // refused, while "[]" passes.
        if (++depth > limit)
          return true;
        break;
      case ']':
      case '}':
        // An unmatched closing bracket must not take the unsigned depth below zero, where it would
        // wrap to a huge value.
        if (depth > 0)
          --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

namespace {

bool WithinGuards(std::string_view text, const JsonLimits& limits, std::string& problem) {
  if (text.size() > limits.maxBytes) {
    problem = "it is " + std::to_string(text.size()) + " bytes, more than " +
              std::to_string(limits.maxBytes);
    return false;
  }
  if (JsonDeeperThan(text, limits.maxDepth)) {
    problem = "it nests deeper than " + std::to_string(limits.maxDepth) + " levels";
    return false;
  }
  return true;
}

std::optional<nlohmann::json> Parsed(nlohmann::json doc, std::string& problem) {
  if (doc.is_discarded()) {
    problem = "it is no JSON";
    return std::nullopt;
  }
  return doc;
}

}  // namespace

std::optional<nlohmann::json> ParseJsonWithin(std::string_view text, const JsonLimits& limits,
                                              std::string& problem) {
  if (!WithinGuards(text, limits, problem))
    return std::nullopt;
  // With exceptions off, a syntax error comes back as a discarded value, which Parsed turns into
  // the problem text.
  return Parsed(nlohmann::json::parse(text, nullptr, false), problem);
}

std::optional<nlohmann::json> ParseJsonWithin(std::string_view text, const JsonLimits& limits,
                                              std::string& problem,
                                              std::vector<JsonDuplicate>& duplicates) {
  if (!WithinGuards(text, limits, problem))
    return std::nullopt;
  using Event = nlohmann::json::parse_event_t;
  // The keys seen so far by the depth of the object that holds them. An object's end is not
  // reported when it was skipped, so each start clears its depth's keys.
  std::vector<std::unordered_set<std::string>> keys;
  // The duplicate whose value comes next, or none.
  std::optional<size_t> pending;
  auto callback = [&](int depth, Event event, nlohmann::json& parsed) {
    const auto level = static_cast<size_t>(depth);
    switch (event) {
      case Event::object_start:
        keys.resize(std::max(keys.size(), level + 1));
        keys[level].clear();
        break;
      case Event::key: {
        pending.reset();
        if (level == 0 || keys.size() < level)
          break;
        std::string key = parsed.get<std::string>();
        // Members are reported one level deeper than their object's start, hence level - 1. In
        // {"a":1,"a":2} the object starts at depth 0 and both keys come at depth 1, so both use
        // keys[0] and the second insert fails.
        if (keys[level - 1].insert(key).second)
          break;
        duplicates.push_back({std::move(key), depth, nullptr});
        pending = duplicates.size() - 1;
        // Refusing the key makes the parser drop its value too, which leaves the first value in
        // the document.
        return false;
      }
      case Event::value:
        if (pending && duplicates[*pending].depth == depth)
          duplicates[*pending].value = parsed;
        pending.reset();
        break;
      default:
        // An array's start ends the wait, so for a repeated "a":[5] the 5 is not taken as the
        // value and null stays.
        pending.reset();
        break;
    }
    return true;
  };
  return Parsed(nlohmann::json::parse(text, callback, false), problem);
}

}  // namespace engine
