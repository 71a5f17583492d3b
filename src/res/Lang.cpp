/*
 * Finds the interface's texts by key in one JSON table per language and fills in arguments and
 * counts. A table is read when first asked for and then kept, even when reading it failed. Use
 * changes the language only if its table is usable. Entry looks in the current language, then in
 * English; if both lack the key, Text and Plural show the key itself. Plural also relies on
 * Number, which takes its separator from the same tables.
 */
#include "res/Lang.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/Assets.h"
#include "engine/json/JsonGuard.h"
#include "engine/log/Log.h"
#include "util/text/CompositeFormat.h"

namespace {

// The text of an entry: a string, or the "other" form of a counted one.
std::string TextOf(const nlohmann::json& entry) {
  if (entry.is_object()) {
    const auto other = entry.find("other");
    return other != entry.end() && other->is_string() ? other->get<std::string>() : std::string();
  }
  return entry.is_string() ? entry.get<std::string>() : std::string();
}

}  // namespace

std::string_view Lang::ForLocale(std::string_view locale) {
  // "zh_CN.UTF-8" is cut to "zh". A locale without these marks is kept whole, so "C" and an empty
  // one end in English, and so does "zh-CN", as a hyphen does not cut.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  if (language.size() == 2 && std::tolower(static_cast<unsigned char>(language[0])) == 'z' &&
      std::tolower(static_cast<unsigned char>(language[1])) == 'h')
    return kChinese;
  return kEnglish;
}

std::string_view Lang::PluralForm(std::string_view code, long long count) {
  // In English only exactly 1 is "one"; 0 and -1 take "other".
  return code == kEnglish && count == 1 ? "one" : "other";
}

std::vector<std::string_view> Lang::PluralForms(std::string_view code) {
  if (code == kEnglish)
    return {"one", "other"};
  return {"other"};
}

std::optional<nlohmann::json> Lang::ReadTable(std::string_view code) {
  const std::string name = "Text/" + std::string(code);
  // A table that does not load gives nothing without a line from here; one that loads but is no
  // JSON object is logged below.
  const std::optional<std::string> text = engine::Assets::LoadText(name);
  if (!text)
    return std::nullopt;
  std::string problem;
  std::optional<nlohmann::json> table =
      engine::ParseJsonWithin(*text, engine::kInputJsonLimits, problem);
  if (!table || !table->is_object()) {
    engine::Log::Error("the text table " + name +
                       " cannot be read: " + (problem.empty() ? "it is no JSON object" : problem));
    return std::nullopt;
  }
  return table;
}

const nlohmann::json& Lang::Table(std::string_view code) {
  auto found = tables_.find(code);
  // A failed read is stored as a JSON null, so the file is not tried again on each lookup. This is
  // why callers test is_object() before they use a table.
  if (found == tables_.end())
    found = tables_.emplace(std::string(code), ReadTable(code).value_or(nullptr)).first;
  return found->second;
}

bool Lang::Use(std::string_view code) {
  Lang& lang = Instance();
  // Checked before Table, so an unknown code neither loads a file nor takes a place in the cache.
  // Each failure leaves the current language as it was.
  if (std::find(Codes().begin(), Codes().end(), code) == Codes().end()) {
    engine::Log::Error("no texts in the language \"" + std::string(code) + "\"");
    return false;
  }
  if (!lang.Table(code).is_object())
    return false;
  if (lang.current_ != code) {
    lang.current_ = std::string(code);
    // Counts real changes only: applying the same language again leaves the number alone, so a
    // holder of an older number can tell whether its texts are out of date.
    ++lang.generation_;
  }
  return true;
}

std::string_view Lang::Current() {
  return Instance().current_;
}

uint64_t Lang::Generation() {
  return Instance().generation_;
}

const nlohmann::json& Lang::Entry(std::string_view key) {
  for (std::string_view code : {std::string_view(current_), kEnglish}) {
    const nlohmann::json& table = Table(code);
    if (!table.is_object())
      continue;
    const auto found = table.find(key);
    // An object counts only with an "other" form, the one TextOf falls back on. contains() is
    // false for numbers and lists, so these pass as missing and the search goes on to English.
    if (found != table.end() && (found->is_string() || found->contains("other")))
      return *found;
  }
  // One line per key, however often it is asked for and even after a change of language.
  if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
    reported_.emplace_back(key);
    engine::Log::Error("no text for \"" + std::string(key) + "\" in the language " + current_);
  }
  return null_;
}

std::string Lang::Text(std::string_view key) {
  const nlohmann::json& entry = Instance().Entry(key);
  return entry.is_null() ? std::string(key) : TextOf(entry);
}

// Neither falls back to English nor reports: an empty answer means this language has no such text.
// The font check in LanguageSettings then finds no letter missing.
std::string Lang::TextIn(std::string_view code, std::string_view key) {
  const nlohmann::json& table = Instance().Table(code);
  const auto found = table.is_object() ? table.find(key) : table.end();
  return table.is_object() && found != table.end() ? TextOf(*found) : std::string();
}

std::string Lang::Format(std::string_view key, const std::vector<std::string>& args) {
  const std::string pattern = Text(key);
  const std::vector<CompositeFormat::Arg> values(args.begin(), args.end());
  std::string error;
  if (std::optional<std::string> text = CompositeFormat::Format(pattern, values, &error))
    return *text;
  engine::Log::Error("the text \"" + std::string(key) + "\" does not format: " + error);
  // The unfilled pattern, placeholders and all, is returned rather than nothing.
  return pattern;
}

std::string Lang::Plural(std::string_view key, long long count) {
  Lang& lang = Instance();
  const nlohmann::json& entry = lang.Entry(key);
  // Starts with the plain string or the "other" form, which stays if the form for this count is
  // absent.
  std::string pattern = entry.is_null() ? std::string(key) : TextOf(entry);
  if (entry.is_object()) {
    const auto form = entry.find(PluralForm(lang.current_, count));
    if (form != entry.end() && form->is_string())
      pattern = form->get<std::string>();
  }
  std::string error;
  // The count goes in as text already grouped by Number, so the pattern's placeholder receives a
  // string.
  if (std::optional<std::string> text = CompositeFormat::Format(pattern, {Number(count)}, &error))
    return *text;
  engine::Log::Error("the text \"" + std::string(key) + "\" does not format: " + error);
  return pattern;
}

std::string Lang::Number(long long value) {
  const nlohmann::json& entry = Instance().Entry("number.group");
  // Without a separator in the tables the digits simply run together.
  const std::string group = entry.is_string() ? entry.get<std::string>() : std::string();
  const std::string digits = std::to_string(value);
  const size_t first = value < 0 ? 1 : 0;
  std::string out = digits.substr(0, first);
  for (size_t i = first; i < digits.size(); ++i) {
    // A separator goes where a multiple of three digits remains. For -123456 the sign is copied
    // first; at the 1 six digits remain, but i > first holds the separator back, and at the 4
    // three remain, giving -123,456 with a comma.
    if (i > first && (digits.size() - i) % 3 == 0)
      out += group;
    out += digits[i];
  }
  return out;
}
