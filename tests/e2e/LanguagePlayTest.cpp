// The language through --script - as a player meets it: the system's locale on a first start,
// the settings window's choice re-labelling what is open, and that choice kept across a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "e2e/DumpView.h"
#include "e2e/GameProcess.h"
#include "engine/platform/Folder.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// A player past the guide, so the HUD takes taps; no language chosen yet.
void StoreProfile(const std::filesystem::path& dir) {
  std::string error;
  engine::Folder::Make(dir, error);
  PlayerInfo profile;
  profile.currLevel = 3;
  profile.currScore = 480;
  profile.loginDay = 1;
  engine::Store store(dir);
  store.Set("PlayerInfo", *DESEncrypt::Encrypt(profile.ToJson()));
  store.Flush();
}

// The node at a slash-separated path of names below the first node named as its first part.
const json* At(const json& dump, const std::string& path) {
  const size_t slash = path.find('/');
  const json* node = test::FindNode(dump["root"], path.substr(0, slash));
  for (size_t from = slash; node != nullptr && from != std::string::npos;) {
    const size_t next = path.find('/', from + 1);
    const std::string name = path.substr(from + 1, next - from - 1);
    const json* child = nullptr;
    for (const json& c : (*node)["children"]) {
      if (c.value("name", "") == name)
        child = &c;
    }
    node = child;
    from = next;
  }
  return node;
}

std::string TextAt(const json& dump, const std::string& path) {
  const json* node = At(dump, path);
  return node != nullptr ? node->value("text", "<no text>") : "<absent: " + path + ">";
}

std::string TapAt(const json& dump, const std::string& path) {
  const json* node = At(dump, path);
  EXPECT_NE(node, nullptr) << path;
  return node == nullptr
             ? ""
             : test::Tap(test::Centre((*node)["rect"], 0), test::Centre((*node)["rect"], 1));
}

TEST(LanguagePlayTest, TheLocaleChoosesTheSettingsSwitchRelabelsAndTheChoiceIsKept) {
  test::TempDir data;
  StoreProfile(data.Path());
  const std::map<std::string, std::string> chinese = {
      {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "zh_CN.UTF-8"}};
  {
    test::Game game(data.Path(), {}, chinese);
    json dump = json::parse(game.Do("wait 2\n"));
    EXPECT_EQ(TextAt(dump, "Btn_Achivement/Text"), "成就") << "the locale's language";
    EXPECT_EQ(TextAt(dump, "Score/Caption"), "分数");
    dump = json::parse(game.Do(TapAt(dump, "Btn_Setting") + "wait 0.5\n"));
    EXPECT_EQ(TextAt(dump, "SettingPanel/Box/Title"), "设置");
    dump = json::parse(game.Do(TapAt(dump, "SettingPanel/Box/Language/en") + "frames 2\n"));
    EXPECT_EQ(TextAt(dump, "SettingPanel/Box/Title"), "Settings") << "the open window";
    EXPECT_EQ(TextAt(dump, "SettingPanel/Box/LanguageCaption"), "Language");
    EXPECT_EQ(TextAt(dump, "Btn_Achivement/Text"), "Trophies") << "the HUD behind it";
    EXPECT_EQ(TextAt(dump, "Score/Caption"), "SCORE");
    EXPECT_EQ(At(dump, "SettingPanel/Box/Language/en")->value("sprite", ""), "button")
        << "the chosen language stands out";
    EXPECT_EQ(At(dump, "SettingPanel/Box/Language/zh")->value("sprite", ""), "button_secondary");
    game.Send("quit\n");
    ASSERT_EQ(game.Wait(), 0);
  }
  const std::optional<PlayerInfo> stored = test::StoredProfile(data.Path());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->language, "en");

  test::Game game(data.Path(), {}, chinese);
  const json dump = json::parse(game.Do("wait 2\n"));
  EXPECT_EQ(TextAt(dump, "Btn_Achivement/Text"), "Trophies") << "the choice over the locale";
  game.Send("quit\n");
  EXPECT_EQ(game.Wait(), 0);
}

// Without the CJK font Chinese would show as boxes: the game says why and plays in English.
TEST(LanguagePlayTest, WithoutAFontForItsLettersALanguageGivesWayToEnglish) {
  test::TempDir data;
  StoreProfile(data.Path());
  const std::filesystem::path errors = data.Path() / "stderr.txt";
  test::Game game(
      data.Path(), {},
      {{"LC_ALL", "zh_CN.UTF-8"}, {"QUORVIX_FONT_CJK", (data.Path() / "none.ttc").string()}},
      errors);
  const json dump = json::parse(game.Do("wait 2\n"));
  EXPECT_EQ(TextAt(dump, "Btn_Achivement/Text"), "Trophies");
  game.Send("quit\n");
  EXPECT_EQ(game.Wait(), 0);
  std::ifstream in(errors);
  const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(err.find("[warning] the texts in \"zh\" cannot be shown"), std::string::npos) << err;
}

}  // namespace
