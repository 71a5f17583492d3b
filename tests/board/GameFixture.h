#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameHost.h"
#include "board/BoardSource.h"
#include "board/CellItem.h"
#include "core/EventCenter.h"
#include "data/DESEncrypt.h"
#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/app/Random.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/EffectComponents.h"
#include "engine/input/Input.h"
#include "engine/loop/App.h"
#include "engine/store/Store.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Template.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/Ui.h"
#include "player/DataMgr.h"
#include "player/LevelData.h"
#include "screens/GamePanel.h"
#include "support/TempDir.h"
#include "ui/UIMgr.h"

namespace test {

// One game running the real start scene over the shipped assets, in an app and a data folder of
// its own, on the simulated clock, with input delivered as real taps and keys. Boot() starts the
// game; a test may store a profile or replace shipped assets first. The calls reach the current
// context's game: the newest run's, or the one entered last.
class GameRun {
 public:
  static constexpr double kStep = 0.01;

  GameRun()
      : shippedAssets_(engine::Paths::AssetsDir()),
        generatedAssets_(engine::Paths::GeneratedAssetsDir()) {
    engine::Paths::SetDataDir(data_.Path());
    engine::Random::Seed(11);
    engine::RegisterEngineComponents();
    engine::RegisterAudioComponents();
    engine::RegisterEffectComponents();
    RegisterGameComponents(engine::ComponentRegistry::Instance());
  }
  ~GameRun() {
    // The app's game (its managers, tables and listeners) and its folders end with it.
    ui_.reset();
    app_.reset();
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Makes this run's app current, for the calls between frames (input, the managers).
  void Enter() { engine::Context::SetCurrent(&app.GetContext()); }

  // Starts the game and runs until the first board stands (a new board has just begun to drop).
  void Boot() {
    ASSERT_TRUE(engine::Template::LoadScene(app.GetWorld(), "Start"));
    for (int i = 0; i < 100 && (Panel() == nullptr || Board().GetCellItemList().empty()); ++i)
      app.Step(kStep);
    ASSERT_NE(Panel(), nullptr) << "the board screen opened";
    ASSERT_FALSE(Board().GetCellItemList().empty()) << "a board was built";
    Listen();
  }

  // Stores a profile before Boot: level, score, gold and saved board.
  void StoreProfile(int level, const std::vector<ItemInfo>& board, int score = 0) {
    PlayerInfo info;
    info.currLevel = level;
    info.currScore = score;
    info.itemInfos = board;
    info.loginDay = 1;
    engine::Store::Main().Set(DataMgr::playerInfoKey, *DESEncrypt::Encrypt(info.ToJson()));
    engine::Store::Main().Flush();
  }
  // A saved board of `kinds` given row by row.
  static std::vector<ItemInfo> Rows(const std::vector<int>& kinds) {
    std::vector<ItemInfo> board;
    for (int c = 0; c < 5; ++c) {
      for (int r = 0; r < 5; ++r)
        board.emplace_back(static_cast<DetailType>(kinds[static_cast<size_t>(r * 5 + c)]), c, r);
    }
    return board;
  }
  // Serves the shipped assets from a copy in which `name` (a path under assets/) says `text`.
  void ReplaceAsset(const std::string& name, const std::optional<std::string>& text) {
    if (copy_.empty()) {
      copy_ = assets_.Path();
      std::filesystem::copy(shippedAssets_, copy_ / "shipped",
                            std::filesystem::copy_options::recursive);
      std::filesystem::copy(generatedAssets_, copy_ / "generated",
                            std::filesystem::copy_options::recursive);
      engine::Paths::SetAssetsDir(copy_ / "shipped");
      engine::Paths::SetGeneratedAssetsDir(copy_ / "generated");
    }
    // The build may keep its own copy of a shipped asset beside what it makes.
    for (const char* folder : {"shipped", "generated"}) {
      const std::filesystem::path file = copy_ / folder / name;
      if (text) {
        WriteFile(file, *text);
      } else {
        std::filesystem::remove(file);
      }
    }
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kStep)
      app.Step(kStep);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      app.Step(kStep);
  }
  // Runs frames until the board is free (at most `limit` seconds); the seconds it took.
  double RunUntilFree(double limit = 5.0) {
    double t = 0;
    while (Board().isTweening && t < limit) {
      app.Step(kStep);
      t += kStep;
    }
    return t;
  }

  static GamePanel* Panel() { return GamePanel::Instance(); }
  static BoardModel& Board() { return Panel()->Board(); }
  static PlayerInfo& Profile() { return DataMgr::Instance().playerInfo; }

  // A tap at the centre of a node, delivered in the next frame.
  void TapNode(const engine::Node& node) { TapAt(node.WorldRect().Center()); }
  // A tap at a design-canvas point with y up (the engine's own orientation).
  void TapAt(glm::vec2 point) {
    const glm::vec2 topLeft(point.x, engine::kDesignCanvasSize.y - point.y);
    engine::Input::Push({engine::PointerEvent::Type::Down, topLeft});
    engine::Input::Push({engine::PointerEvent::Type::Up, topLeft});
    app.Step(kStep);
  }
  void TapCell(int column, int row) {
    BaseItem* item = Panel()->GetBaseItem(column, row);
    ASSERT_NE(item, nullptr) << "no tile at (" << column << ", " << row << ")";
    TapNode(item->GetNode());
  }
  void Key(engine::Key key) {
    engine::Input::PushKey(key);
    app.Step(kStep);
  }

  // The kinds row by row; 0 for an empty cell.
  static std::vector<int> Kinds() {
    std::vector<int> kinds(25, 0);
    for (const auto& item : Board().GetCellItemList())
      kinds[static_cast<size_t>(item->y * 5 + item->x)] = item->Id();
    return kinds;
  }
  static std::vector<int> GuideList(int level) { return *BoardSource::LoadGuideList(level, 25); }
  // The saved board as the store's file on disk holds it, as Kinds() gives a board.
  std::vector<int> StoredKinds() const {
    std::vector<int> kinds(25, 0);
    const std::optional<std::string> stored =
        engine::Store(data_.Path()).Get(DataMgr::playerInfoKey);
    const std::optional<std::string> json = stored ? DESEncrypt::Decrypt(*stored) : std::nullopt;
    if (const std::optional<PlayerInfo> info = json ? PlayerInfo::FromJson(*json) : std::nullopt) {
      for (const ItemInfo& item : info->itemInfos)
        kinds[static_cast<size_t>(item.y * 5 + item.x)] = static_cast<int>(item.itemDetailType);
    }
    return kinds;
  }

  // Score, level, gold and guide-end events in order: "Score(+12)", "Gold(+20)", "GuideEnd".
  std::vector<std::string> journal;

  std::unique_ptr<engine::App> app_ = std::make_unique<engine::App>();
  std::unique_ptr<engine::Ui> ui_ = std::make_unique<engine::Ui>(*app_);
  engine::App& app = *app_;
  engine::Ui& ui = *ui_;

 private:
  void Listen() {
    const auto note = [this](const char* name) {
      return EventListener::Bind<int>(this, name, [this, name](int change) {
        journal.push_back(std::string(name) + "(" + (change > 0 ? "+" : "") +
                          std::to_string(change) + ")");
      });
    };
    EventCenter::AddListener(EventCenterType::E_ScoreChanged, note("Score"));
    EventCenter::AddListener(EventCenterType::E_GoldChanged, note("Gold"));
    EventCenter::AddListener(EventCenterType::E_LevelChanged, note("Level"));
    EventCenter::AddListener(
        EventCenterType::E_GuideLevelEnd,
        EventListener::Bind<>(this, "end", [this] { journal.push_back("GuideEnd"); }));
  }

  TempDir data_;
  TempDir assets_;
  std::filesystem::path copy_;
  std::filesystem::path shippedAssets_;
  std::filesystem::path generatedAssets_;
};

// A test over one game.
class GameFixture : public testing::Test, public GameRun {
 protected:
  using GameRun::Run;  // not the test's own
};

}  // namespace test
