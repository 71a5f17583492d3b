#pragma once

#include <string_view>

// The player's language, kept in the profile (language, saved with it): the one they chose in
// the settings, else the system's (the messages locale). Applied to the texts (Lang) at once. A
// language whose letters the fonts lack (Chinese without the CJK font) would show as boxes: the
// game says so in one line and stays in English.
class LanguageSettings {
 public:
  // The profile's language to the texts; at start and after every change.
  static void Apply();
  // Chooses a language ("en", "zh") and keeps it in the profile; an unknown code changes
  // nothing.
  static void Set(std::string_view code);
};
