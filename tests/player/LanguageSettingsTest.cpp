/*
 * Checks how the game's language is settled: from the profile when it holds a usable choice,
 * otherwise from three locale variables. The tests write the process environment, call
 * LanguageSettings::Apply and read the result from Lang::Current. Since the environment outlives a
 * test, a fixture member saves it before the body runs and restores it afterwards.
 */
#include "player/LanguageSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "player/PlayerFixture.h"
#include "res/Lang.h"

namespace {

constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the three locale variables for the test and puts back what the process had.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (size_t i = 0; i < 3; ++i) {
      const char* value = std::getenv(kLocaleVariables[i]);
      // Keeps an unset variable (nullopt) apart from an empty one, and copies the text because a
      // later setenv may invalidate the pointer from getenv.
      saved_[i] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  ~LocaleEnvironment() {
    for (size_t i = 0; i < 3; ++i)
      Set(kLocaleVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  // nullptr unsets a variable.
  static void Set(const char* name, const char* value) {
    if (value == nullptr)
      unsetenv(name);
    else
      setenv(name, value, 1);
  }

 private:
  std::optional<std::string> saved_[3];
};

class LanguageSettingsTest : public test::PlayerFixture {
 protected:
  LocaleEnvironment environment_;
};

TEST_F(LanguageSettingsTest, ANewProfileFollowsTheMessagesLocaleInItsUsualPrecedence) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    const char* language;
  };
  // The first non-empty variable decides, even if it names no supported language: "C" in LC_ALL
  // gives "en" although the other two ask for Chinese. "zhx_XX" shows that the whole language part
  // must match, not just its first letters.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "en"},
      {nullptr, nullptr, "zh_CN.UTF-8", "zh"},
      {nullptr, nullptr, "zh_TW", "zh"},
      {nullptr, nullptr, "zh", "zh"},
      {nullptr, nullptr, "en_GB.UTF-8", "en"},
      {nullptr, nullptr, "C.UTF-8", "en"},
      {nullptr, nullptr, "fr_FR.UTF-8", "en"},
      {nullptr, nullptr, "zhx_XX", "en"},
      {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "zh"},
      {nullptr, "en_US.UTF-8", "zh_CN.UTF-8", "en"},
      {"zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "zh"},
      {"C", "zh_CN.UTF-8", "zh_CN.UTF-8", "en"},
      {"", "", "zh_CN.UTF-8", "zh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.all ? c.all : "-") + " " + (c.messages ? c.messages : "-") + " " +
                 (c.lang ? c.lang : "-"));
    LocaleEnvironment::Set("LC_ALL", c.all);
    LocaleEnvironment::Set("LC_MESSAGES", c.messages);
    LocaleEnvironment::Set("LANG", c.lang);
    // All rows share one profile, so Apply must not store what the locale gave: a saved "en" from
    // the first row would beat "zh_CN" in the second.
    LanguageSettings::Apply();
    EXPECT_EQ(Lang::Current(), c.language);
  }
}

TEST_F(LanguageSettingsTest, AChosenLanguageWinsOverTheLocaleAndIsSaved) {
  LocaleEnvironment::Set("LC_ALL", "zh_CN.UTF-8");
  LanguageSettings::Apply();
  EXPECT_EQ(Lang::Current(), "zh");
  LanguageSettings::Set("en");
  EXPECT_EQ(Lang::Current(), "en");
  LanguageSettings::Set("fr");
  EXPECT_EQ(Lang::Current(), "en") << "an unknown choice changes nothing";
  DataMgr::Instance().SaveUserInfo();
  const std::optional<PlayerInfo> stored = StoredProfile();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->language, "en");

  // LC_ALL still asks for Chinese here, so "en" can only come from the saved profile.
  Restart();
  LanguageSettings::Apply();
  EXPECT_EQ(Lang::Current(), "en") << "kept across a restart";
  // A code a later version wrote, or a damaged one, follows the locale again.
  DataMgr::Instance().playerInfo.language = "tlh";
  LanguageSettings::Apply();
  EXPECT_EQ(Lang::Current(), "zh");
}

}  // namespace
