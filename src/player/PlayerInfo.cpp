/*
 * Turns the profile into JSON text and back, and moves values the game's rules cannot work with to
 * sound ones. Both directions walk the same list, VisitFields, so a field keeps one name in both,
 * and its type needs a ToValue and a Read that accept it. Reading goes in layers: a guarded parse,
 * then ReadKey for each field, which picks the Read for the field's type and puts the key in front
 * of its errors and notes. A value of the wrong type refuses the whole text. FromJson does not
 * call Repair, so the ranges of the rules hold only once Repair has run.
 */
#include "player/PlayerInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "board/BoardSource.h"
#include "engine/json/JsonGuard.h"
#include "engine/store/Store.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

ordered_json ToValue(const DateTime& date) {
  return date.ToIso8601();
}

ordered_json ToValue(const std::vector<ItemInfo>& items) {
  // Made an array at once, so that an empty board is written as [] and not as null.
  ordered_json list = ordered_json::array();
  for (const ItemInfo& item : items) {
    list.push_back(
        {{"itemDetailType", static_cast<int>(item.itemDetailType)}, {"x", item.x}, {"y", item.y}});
  }
  return list;
}

// For fields JSON can hold as they are: numbers, booleans, strings and lists of int. For a date or
// a list of tiles the plain overloads above win over this template.
template <class T>
ordered_json ToValue(const T& value) {
  return value;
}

// Each reader returns an error text, empty on success; `out` changes only on success. A value
// that reads but lies outside what the field can hold is repaired: a note (without the field's
// name, which ReadKey adds) goes to `repairs`.
using Repairs = std::vector<std::string>;

std::string Read(const json& value, int& out, Repairs& repairs) {
  if (!value.is_number())
    return "expects an integer";
  // Through a double, so that 3 and 3.0 both count as whole while 3.5 is refused. Each int is
  // exact in a double, so rounding cannot blur the range test that follows.
  const double d = value.get<double>();
  if (std::trunc(d) != d)
    return "expects an integer";
  if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
    // 3000000000 becomes 2147483647 and still counts as read; the note is the only trace of the
    // change.
    out = d < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    repairs.push_back("is " + value.dump() + ", out of the range of int; repaired to " +
                      std::to_string(out));
    return {};
  }
  out = value.is_number_float() ? static_cast<int>(d) : static_cast<int>(value.get<int64_t>());
  return {};
}

std::string Read(const json& value, double& out, Repairs&) {
  if (!value.is_number())
    return "expects a number";
  out = value.get<double>();
  return {};
}

std::string Read(const json& value, bool& out, Repairs&) {
  if (!value.is_boolean())
    return "expects true or false";
  out = value.get<bool>();
  return {};
}

std::string Read(const json& value, std::string& out, Repairs&) {
  if (!value.is_string())
    return "expects a text";
  out = value.get<std::string>();
  return {};
}

std::string Read(const json& value, DateTime& out, Repairs&) {
  const std::optional<DateTime> date =
      value.is_string() ? DateTime::FromIso8601(value.get<std::string>()) : std::nullopt;
  if (!date)
    return "expects an ISO 8601 date and time";
  out = *date;
  return {};
}

// Declared ahead of ReadKey: its call to Read is in a template, and for a list of int it would not
// find an overload that comes later.
std::string Read(const json& value, ItemInfo& out, Repairs& repairs);
template <class T>
std::string Read(const json& value, std::vector<T>& out, Repairs& repairs);

// Reads the key of the object into `out` when it is present and not null.
template <class T>
std::string ReadKey(const json& object, const std::string& key, T& out, Repairs& repairs) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null())
    return {};
  // Notes from this index on belong to this key; earlier ones already carry their names. Each
  // layer adds its own part: an x of 3000000000 in the second tile starts as "is 3000000000, ...",
  // then gains "x", "entry 1" and "itemInfos" in front.
  const size_t before = repairs.size();
  if (std::string error = Read(*found, out, repairs); !error.empty())
    return key + " " + error;
  for (size_t i = before; i < repairs.size(); ++i)
    repairs[i] = key + " " + repairs[i];
  return {};
}

std::string Read(const json& value, ItemInfo& out, Repairs& repairs) {
  if (!value.is_object())
    return "expects an object";
  // Starts from the present kind, so an entry without itemDetailType keeps it.
  int kind = static_cast<int>(out.itemDetailType);
  // The braces run the three reads from left to right before the loop starts; the first error in
  // that order is the one returned.
  for (std::string error :
       {ReadKey(value, "itemDetailType", kind, repairs), ReadKey(value, "x", out.x, repairs),
        ReadKey(value, "y", out.y, repairs)}) {
    if (!error.empty())
      return error;
  }
  // Takes whatever int was read; whether the kind may lie on the board is left to Repair.
  out.itemDetailType = static_cast<DetailType>(kind);
  return {};
}

template <class T>
std::string Read(const json& value, std::vector<T>& out, Repairs& repairs) {
  if (!value.is_array())
    return "expects a list";
  // Filled aside and moved into place at the end, so one bad entry leaves the field as it was. A
  // null entry is an error here, unlike a null under a key.
  std::vector<T> list(value.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const size_t before = repairs.size();
    if (std::string error = Read(value[i], list[i], repairs); !error.empty())
      return "entry " + std::to_string(i) + " " + error;
    for (size_t r = before; r < repairs.size(); ++r)
      repairs[r] = "entry " + std::to_string(i) + " " + repairs[r];
  }
  out = std::move(list);
  return {};
}

// The profile's own nesting is 3 levels; anything far deeper is refused before it is parsed. It
// cannot be larger than the store that holds it.
constexpr size_t kMaxDepth = 16;
constexpr size_t kMaxBytes = engine::Store::kMaxBytes;
// The board the saved one must fit (BoardModel's x and y).
constexpr int kBoardColumns = 5;
constexpr int kBoardRows = 5;

// Up to 15 significant digits without trailing zeros, so the notes say 0.5 and 1000000000 where
// std::to_string would add six decimals.
std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

}  // namespace

std::string PlayerInfo::ToJson() const {
  ordered_json doc = ordered_json::object();
  auto write = [&doc](const char* name, const auto& field) { doc[name] = ToValue(field); };
  VisitFields(*this, write);
  // A double that is not a number is dumped as null, which FromJson passes over: such a volume
  // reads back as 0.5.
  return doc.dump();
}

std::optional<PlayerInfo> PlayerInfo::FromJson(std::string_view text, std::string* error,
                                               std::vector<std::string>* repairs,
                                               std::vector<std::string>* duplicates) {
  std::string problem;
  Repairs notes;
  PlayerInfo info;
  std::string refused;
  std::vector<engine::JsonDuplicate> repeated;
  const std::optional<json> doc =
      engine::ParseJsonWithin(text, {kMaxBytes, kMaxDepth}, refused, repeated);
  if (!doc) {
    problem = "the profile cannot be read: " + refused;
  } else if (!doc->is_object()) {
    problem = "the profile is no JSON object";
  } else {
    // After the first problem the remaining fields are skipped, so the error names the first bad
    // field in declaration order.
    auto read = [&](const char* name, auto& field) {
      if (problem.empty())
        problem = ReadKey(*doc, name, field, notes);
    };
    VisitFields(info, read);
  }
  if (!problem.empty()) {
    if (error != nullptr)
      *error = problem;
    // A refused text hands back the reason alone: the notes and duplicates gathered so far are
    // dropped.
    return std::nullopt;
  }
  // Appended, so lines the caller already holds stay.
  if (repairs != nullptr)
    repairs->insert(repairs->end(), notes.begin(), notes.end());
  if (duplicates != nullptr) {
    for (const engine::JsonDuplicate& duplicate : repeated) {
      // Depth 1 is the profile object itself, as in "gold is given more than once"; a key repeated
      // deeper, such as a tile's x, reads "an entry's x ...".
      duplicates->push_back((duplicate.depth == 1 ? "" : "an entry's ") + duplicate.key +
                            " is given more than once; the first is read");
    }
  }
  return info;
}

std::vector<std::string> PlayerInfo::Repair() {
  std::vector<std::string> repairs;
  auto atLeast = [&repairs](const char* name, int& field, int least) {
    if (field >= least)
      return;
    repairs.push_back(std::string(name) + " is " + std::to_string(field) + ", below " +
                      std::to_string(least) + "; repaired to " + std::to_string(least));
    field = least;
  };
  // A record straight from the constructor is changed here too: its currLevel is 0 and becomes 1,
  // with a line saying so.
  atLeast("currLevel", currLevel, 1);
  atLeast("loginDay", loginDay, 0);
  atLeast("usedSkillCount", usedSkillCount, 0);
  atLeast("gold", gold, 0);
  atLeast("exp", exp, 0);
  atLeast("currScore", currScore, 0);
  atLeast("energy", energy, 0);
  atLeast("maxScore", maxScore, 0);
  auto within = [&repairs](const char* name, double& field, double most, double otherwise) {
    const double before = field;
    // Tested before the clamp, because comparisons with NaN are false and std::clamp would hand it
    // back unchanged.
    if (std::isnan(field))
      field = otherwise;
    else
      field = std::clamp(field, 0.0, most);
    // NaN is not equal even to itself, so a replaced NaN gets past this test and is noted. An
    // effectVolume of 1.5 gets there as well, as 1; one of 0.7 returns here.
    if (field == before)
      return;
    repairs.push_back(std::string(name) + " is " + NumberText(before) + ", " +
                      (std::isnan(before) ? "not a number" : "outside 0.." + NumberText(most)) +
                      "; repaired to " + NumberText(field));
  };
  within("dollar", dollar, kMaxDollar, 0);
  within("effectVolume", effectVolume, 1, 0.5);
  within("bgVolume", bgVolume, 1, 0.5);
  std::vector<std::string> notes;
  itemInfos = BoardSource::Mend(itemInfos, kBoardColumns, kBoardRows, &notes);
  for (const std::string& note : notes)
    repairs.push_back("itemInfos " + note);
  return repairs;
}
