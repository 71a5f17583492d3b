/*
 * Follows the game through its life: the start, a scene change, pause and quit. The tests drive
 * the app, then compare the node tree or the profile on disk with what they expect. For a bad
 * table the order counts: the file is damaged before GameInit is added, because the start fails
 * while that component is being added.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "core/BehaviourSingleton.h"

#include "player/DontDestroy.h"
#include "player/GameInit.h"
#include "player/GameMgr.h"
#include "player/PlayerFixture.h"

namespace {

using LifecycleTest = test::PlayerFixture;

TEST_F(LifecycleTest, PauseAndQuitStampTheExitAndSave) {
  GameMgr::Create();
  DataMgr::Instance().SaveUserInfo();
  SetNow("2026-03-10T18:30:00");
  app.SetPaused(true);
  ASSERT_TRUE(StoredProfile().has_value());
  EXPECT_EQ(StoredProfile()->lastExitDateTime, DateTime::Now());

  // The clock moves on 15 minutes before the app resumes. If resuming stamped an exit, the time
  // would change from 18:30 to 18:45 and both comparisons below would fail.
  const PlayerInfo atPause = *StoredProfile();
  SetNow("2026-03-10T18:45:00");
  app.SetPaused(false);
  EXPECT_EQ(StoredProfile(), atPause);
  EXPECT_EQ(DataMgr::Instance().playerInfo, atPause);

  // The clock still stands at 18:45, so the stamp written by the quit differs from the one written
  // by the pause.
  DataMgr::Instance().AddGold(5);
  app.Quit();
  EXPECT_EQ(StoredProfile()->lastExitDateTime, DateTime::Now());
  EXPECT_EQ(StoredProfile()->gold, 5);
}

TEST_F(LifecycleTest, GameInitHostsTheManagersOnANodeKeptAcrossScenes) {
  engine::Node* root = app.GetWorld().CreateRoot("GameInit");
  auto* init = root->AddComponent<GameInit>();
  EXPECT_EQ(GameInit::Instance(), init);
  EXPECT_EQ(Game::Current().managerHost.Get(), root);
  ASSERT_NE(root->Find("GameMgr"), nullptr);
  EXPECT_EQ(&GameMgr::Instance().GetNode(), root->Find("GameMgr"));
  EXPECT_NE(root->Find("UpdateMgr"), nullptr) << "the minute save is registered";

  // A plain root is destroyed by ClearScene, as the last test here shows, so GameInit has to keep
  // its own node alive.
  app.GetWorld().ClearScene();
  EXPECT_EQ(GameInit::Instance(), init);
}

// A required table that is missing, cut short or without rows.
struct BadTable {
  // Becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  const char* file;
  // The file's new bytes from the good ones; nothing removes it.
  std::optional<std::string> (*bytes)(const std::string& good);
  // A part of the failure message, not the whole of it.
  const char* line;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside BadTable; without it
// a failing case would print the struct's raw bytes.
void PrintTo(const BadTable& table, std::ostream* out) {
  *out << table.name;
}

class BadTableTest : public LifecycleTest, public testing::WithParamInterface<BadTable> {};

TEST_P(BadTableTest, StopsTheStartBeforeTheProfileIsReadOrSaved) {
  StoreProfileText(R"({"currLevel": 4, "loginDay": 1})");
  // The profile must be on disk before its bytes are read as the reference for the comparison at
  // the end.
  ASSERT_TRUE(engine::Store::Main().Flush());
  const std::string stored = test::ReadFile(data_ / "prefs.json");
  const std::filesystem::path file = generated_ / "Data" / GetParam().file;
  if (const std::optional<std::string> bytes = GetParam().bytes(test::ReadFile(file)))
    test::WriteFile(file, *bytes);
  else
    std::filesystem::remove(file);

  engine::Node* root = app.GetWorld().CreateRoot("Start");
  root->AddComponent<GameInit>();
  EXPECT_NE(app.Failure().find(GetParam().line), std::string::npos) << app.Failure();
  // Only the stem is looked for: "Level" for "Level.bytes".
  EXPECT_NE(app.Failure().find(std::filesystem::path(GetParam().file).stem().string()),
            std::string::npos)
      << "names the file";
  EXPECT_EQ(root->Find("GameMgr"), nullptr) << "no manager made";
  // Seventy frames of 1.0 outlast the minute save, so one that was still registered would have had
  // its turn to overwrite the file.
  Frames(70, 1.0);
  EXPECT_EQ(test::ReadFile(data_ / "prefs.json"), stored) << "nothing saved over the profile";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BadTableTest,
    testing::Values(BadTable{"LevelsWithoutRows", "Level.bytes",
                             [](const std::string&) -> std::optional<std::string> {
                               // The three rows are the table's heading (names, types, captions);
                               // data would start at the fourth.
                               return test::TableBytes({{"Id", "Value"}, {"int", "int"}, {"", ""}});
                             },
                             "has no rows"},
                    BadTable{"LevelsCutShort", "Level.bytes",
                             [](const std::string& good) -> std::optional<std::string> {
                               // Needs a file of at least three bytes: with fewer, the unsigned
                               // subtraction wraps and substr returns the text uncut.
                               return good.substr(0, good.size() - 3);
                             },
                             "is damaged"},
                    BadTable{"AchievementsMissing", "achievement.bytes",
                             [](const std::string&) -> std::optional<std::string> {
                               return std::nullopt;
                             },
                             "not found"},
                    BadTable{"SlotsWithoutRows", "slots.data",
                             [](const std::string&) -> std::optional<std::string> {
                               return test::TableBytes({{"Id"}, {"int"}, {""}});
                             },
                             "has no rows"}),
    [](const testing::TestParamInfo<BadTable>& table) { return std::string(table.param.name); });

TEST_F(LifecycleTest, DontDestroyKeepsTheTreeOfItsNode) {
  engine::Node* root = app.GetWorld().CreateRoot("Audio");
  // The component sits on a child, yet the root above it has to survive as well.
  root->CreateChild("Player")->AddComponent<DontDestroy>();
  engine::Node* other = app.GetWorld().CreateRoot("Scene");
  // Handles can still be asked after their node is destroyed, where a raw pointer would dangle.
  const engine::Handle<engine::Node> kept(root);
  const engine::Handle<engine::Node> cleared(other);
  app.GetWorld().ClearScene();
  EXPECT_FALSE(kept.IsNone());
  EXPECT_TRUE(cleared.IsNone());
}

}  // namespace
