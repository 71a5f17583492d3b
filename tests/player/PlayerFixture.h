#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/EventCenter.h"
#include "core/ManagerFixture.h"
#include "data/DESEncrypt.h"
#include "data/TableAssets.h"
#include "data/achievementData.h"
#include "data/slotsData.h"
#include "engine/app/AppFacts.h"
#include "engine/app/Paths.h"
#include "engine/store/Store.h"
#include "player/DataMgr.h"
#include "player/LevelData.h"
#include "support/TempDir.h"

namespace test {

// A running app with a data folder of the test's own (no stored profile), a pinned clock, the
// level table with spans 100, 200, 300, and a journal of the profile's events.
class PlayerFixture : public ManagerFixture {
 protected:
  PlayerFixture() {
    engine::Paths::SetDataDir(data_.Path());
    engine::Paths::SetGeneratedAssetsDir(generated_.Path());
    WriteFile(generated_ / "Data" / "Level.bytes", TableBytes({{"Id", "Value"},
                                                               {"int", "int"},
                                                               {"编号", "分数"},
                                                               {"1001", "100"},
                                                               {"1002", "200"},
                                                               {"1003", "300"}}));
    WriteStartTables(generated_.Path());
    SetNow("2026-03-10T09:00:00");
    Listen();
  }
  // Pins the clock at a local time "YYYY-MM-DDThh:mm:ss".
  static void SetNow(const std::string& local) {
    engine::AppFacts::PinNow(*DateTime::FromIso8601(local)->Moment());
  }

  // A new process start: a new game in the same app, which reads the tables and the profile
  // from the store again.
  DataMgr& Restart() {
    app.GetContext().EndApplication();
    Game::Current().managerHost = startup;
    Listen();
    return DataMgr::Instance();
  }

  // The profile as the store's file on disk holds it, or nothing.
  std::optional<PlayerInfo> StoredProfile() const {
    // Opens a second store on the folder, so changes that exist in memory alone are not seen. Text
    // that cannot be decrypted or parsed also gives nothing.
    const std::optional<std::string> stored =
        engine::Store(data_.Path()).Get(DataMgr::playerInfoKey);
    if (!stored)
      return std::nullopt;
    const std::optional<std::string> json = DESEncrypt::Decrypt(*stored);
    return json ? PlayerInfo::FromJson(*json) : std::nullopt;
  }

  static void StoreProfileText(const std::string& json) {
    // A manager that already exists does not notice this; call it before the first use or follow
    // it with Restart.
    engine::Store::Main().Set(DataMgr::playerInfoKey, *DESEncrypt::Encrypt(json));
  }

  // The folders are members, so they outlast the destructor's body, which has put the old paths
  // back by then.
  TempDir data_;
  TempDir generated_;
  std::vector<std::string> journal;

 private:
  void Listen() {
    using EventListener = ::EventListener;
    EventCenter::AddListener(EventCenterType::E_MaxScoreChanged,
                             EventListener::Bind<>(this, "max", [this] { Note("MaxScore"); }));
    EventCenter::AddListener(
        EventCenterType::E_LevelChanged,
        EventListener::Bind<int>(this, "level", [this](int d) { Note("Level", d); }));
    EventCenter::AddListener(
        EventCenterType::E_ScoreChanged,
        EventListener::Bind<int>(this, "score", [this](int d) { Note("Score", d); }));
    EventCenter::AddListener(
        EventCenterType::E_GoldChanged,
        EventListener::Bind<int>(this, "gold", [this](int d) { Note("Gold", d); }));
    EventCenter::AddListener(EventCenterType::E_DollarChanged,
                             EventListener::Bind<float>(this, "dollar", [this](float d) {
                               // std::to_string writes six decimals, so 0.5 is noted as
                               // "Dollar(0.500000)".
                               journal.push_back("Dollar(" + std::to_string(d) + ")");
                             }));
  }
  void Note(const std::string& event) { journal.push_back(event); }
  void Note(const std::string& event, int change) {
    // A gain gets a plus sign, a loss brings its own minus and zero stands bare: "Gold(+20)",
    // "Gold(-25)", "Gold(0)".
    journal.push_back(event + "(" + (change > 0 ? "+" : "") + std::to_string(change) + ")");
  }
};

}  // namespace test
