#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/ItemInfo.h"
#include "core/Singleton.h"
#include "core/UpdateInterfaces.h"
#include "player/PlayerInfo.h"

// Owner of the player profile: creates or loads it at start-up, changes score, level and
// balances (each change announced on EventCenter, the argument being the change) and saves it
// to the store, enciphered, every minute of game time and when asked (pause, quit).
//
// A stored profile that cannot be deciphered or read is set aside under a key of its own,
// corruptKey + "-<n>" (n counts up; never overwritten or deleted), with an error line. Then the
// newest profile set aside that reads now (it was written under the key that is back) becomes the
// profile again; without one a new profile starts. Out-of-range fields of a profile that reads
// are repaired, each with an error line. A profile the store holds more than once is the first
// text that reads; the others are set aside as above. A load that is not clean (a duplicate, a
// repair, an unreadable entry) keeps the file as it was (Store::KeepAsLoaded), and every line of
// it names the copy. Main thread only.
class DataMgr : public Singleton<DataMgr>, public IMinuteUpdate {
 public:
  // Its place in the game.
  static constexpr engine::Part<DataMgr> Game::*kInGame = &Game::data;
  // Made by the game, on the first Instance().
  DataMgr() = default;

  static constexpr const char* playerInfoKey = "PlayerInfo";
  // Also the whole key of a profile set aside by earlier versions, the oldest of all.
  static constexpr const char* corruptKey = "PlayerInfo.corrupt";

  // What the board screen tells the saves: the board a save holds now (BoardModel::SavedBoard),
  // or nothing while it has not built its first board. Unset, or giving nothing, a save leaves
  // the saved board as it was loaded or last captured. The screen sets it when it is created and
  // clears it (an empty source) before it goes.
  using BoardSource = std::function<std::optional<std::vector<ItemInfo>>()>;

  // Loads or creates the profile, counts a new day, registers the minute save with UpdateMgr
  // (an app must be running).
  void Init() override;

  // On the first start on a local calendar day later than the last login's: loginDay + 1 and
  // lastLoginDateTime = now (a clock set back counts nothing).
  bool IsNewDay();
  // Captures the board (unless the level is a guide level), stores the enciphered
  // JSON under playerInfoKey and flushes the store. A save that fails (no usable key, a data
  // folder that cannot be written) says so at once in the error log; the next save tries again.
  void SaveUserInfo();
  // Why the last save failed; empty when it succeeded or none was made.
  const std::string& LastSaveError() const { return lastSaveError; }
  void MinuteUpdate() override { SaveUserInfo(); }

  void SetBoardSource(BoardSource source) { boardSource = std::move(source); }

  bool isGuideLevel() const { return playerInfo.currLevel == 1 || playerInfo.currLevel == 2; }

  int CurrScore() const { return playerInfo.currScore; }
  // Raises E_MaxScoreChanged when the best score is beaten, moves the level to the one the
  // score lies in (E_LevelChanged), then raises E_ScoreChanged with the difference, always.
  void SetCurrScore(int value);
  int CurrLevel() const { return playerInfo.currLevel; }
  // E_LevelChanged with new minus old level, only when it changes.
  void SetCurrLevel(int value);
  // The level table's row id of the current level.
  int CurrCfgLevel() const;
  int MaxScore() const { return playerInfo.maxScore; }
  // E_MaxScoreChanged (no argument), also when the value stays.
  void SetMaxScore(int value);
  int UsedSkillCount() const { return playerInfo.usedSkillCount; }
  void SetUsedSkillCount(int value) { playerInfo.usedSkillCount = value; }
  // One more skill used; the count stops at the limit of int.
  void CountSkillUse();
  // The dollar balance to 2 decimal places, halves to the even neighbour.
  double Dollar() const;

  // Negative amounts lower the balance. It stops at 0 and at PlayerInfo::kMaxDollar, the bounds a
  // stored profile is repaired to; E_DollarChanged (float) carries the change made, 0 included.
  void AddDollar(float value);
  // The balance stops at 0 and at the limit of int; E_GoldChanged (int) carries the change made,
  // 0 included.
  void AddGold(int value);

  // The one profile record; other parts read its fields directly.
  PlayerInfo playerInfo;

 private:
  // Why a load is not clean, the weightiest reason (it names the copy of the file kept as it
  // was), and one line for each finding.
  struct Findings {
    std::string why;
    std::vector<std::string> lines;
  };

  static PlayerInfo NewPlayerInfo();
  // The stored profile, or a new one when there is none or it cannot be read.
  static PlayerInfo LoadPlayerInfo();
  // The profile of a stored text, its fields repaired; nothing, with the reason, when unreadable.
  // What was not clean is added to `findings`.
  static std::optional<PlayerInfo> ReadStored(const std::string& stored, std::string* error,
                                              Findings* findings);
  // Keeps the file as it was loaded (Store::KeepAsLoaded) and says each finding, naming the copy.
  static void Report(const Findings& findings);
  static std::string CopyText(const std::optional<std::filesystem::path>& copy);

  BoardSource boardSource;
  std::string lastSaveError;
};
