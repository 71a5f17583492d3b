#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Singleton.h"

// The texts a player reads, one table per language (the assets "Text/en" and "Text/zh"), one
// language at a time. A table is a JSON object of keys to texts; a text may hold "{0}", "{1}"
// for what is put in, and a counted text is an object of its plural forms ("one", "other"; the
// forms a language uses are its own). The key "number.group" is the language's thousands
// separator. A key the current table lacks reads from the English one, else as the key itself,
// logged once. Until a language is chosen the texts are English.
class Lang : public Singleton<Lang> {
 public:
  // Its place in the game.
  static constexpr engine::Part<Lang> Game::*kInGame = &Game::lang;
  // Made by the game, on the first Instance().
  Lang() = default;

  static constexpr std::string_view kEnglish = "en";
  static constexpr std::string_view kChinese = "zh";
  static constexpr std::array<std::string_view, 2> kCodes{kEnglish, kChinese};
  static constexpr const std::array<std::string_view, 2>& Codes() { return kCodes; }

  // The language of a locale name: Chinese for "zh", "zh_CN.UTF-8" and the like, English for any
  // other (or "C").
  static std::string_view ForLocale(std::string_view locale);
  // The plural form of a count in a language: "one" for 1 in English, "other" otherwise.
  static std::string_view PluralForm(std::string_view code, long long count);
  // The forms a language's counted texts must have.
  static std::vector<std::string_view> PluralForms(std::string_view code);

  // Makes `code` the current language, reading its table if need be; false, logged, with the
  // current language kept, for an unknown code or a table that cannot be read.
  static bool Use(std::string_view code);
  static std::string_view Current();
  // Rises whenever the current language changes, so shown texts know to be read again.
  static uint64_t Generation();

  static std::string Text(std::string_view key);
  // The text of `key` in the table of `code` (not the current language); empty when it has none.
  static std::string TextIn(std::string_view code, std::string_view key);
  // The text with its placeholders filled from `args`, in order.
  static std::string Format(std::string_view key, const std::vector<std::string>& args);
  // The form of a counted text for `count`, with "{0}" the count written as Number writes it.
  static std::string Plural(std::string_view key, long long count);
  // A whole number as the current language writes it: "12,500" in English, "12500" in Chinese.
  static std::string Number(long long value);

  // The table of a language as shipped, for checks; nothing, logged, when it cannot be read.
  static std::optional<nlohmann::json> ReadTable(std::string_view code);

 private:
  // The table of `code`, read on first use; null when it cannot be read.
  const nlohmann::json& Table(std::string_view code);
  // The entry of `key` in the current table, else the English one; null when neither has it.
  const nlohmann::json& Entry(std::string_view key);

  std::string current_{kEnglish};
  uint64_t generation_ = 0;
  std::map<std::string, nlohmann::json, std::less<>> tables_;
  std::vector<std::string> reported_;
  const nlohmann::json null_;  // the entry of a key no table has
};
