/*
 * Turns the stored text into the live profile and back. A load goes from LoadPlayerInfo through
 * ReadStored, which deciphers, parses and repairs one text, to Report, which logs what was not
 * clean. A save goes the other way: board, JSON, cipher, store, flush. Between the two, the
 * setters change the shared playerInfo first and broadcast afterwards, so a listener that reads
 * the profile finds the new value there.
 */
#include "player/DataMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/EventCenter.h"
#include "core/UpdateMgr.h"
#include "data/DESEncrypt.h"
#include "engine/app/AppFacts.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "player/LevelData.h"
#include "util/debug/Print.h"
#include "util/math/Saturating.h"

namespace {

// The difference as the event carries it, stopping at the limits of int.
int Change(int value, int old) {
  // The subtraction is done in 64 bits because it can leave the range of int: 2147483647 minus -1
  // is 2147483648, which is then clamped to 2147483647.
  return static_cast<int>(std::clamp<int64_t>(int64_t{value} - old, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

// The number is kept beside the key so that sorting goes by value: as text, "-10" would come
// before "-2".
struct AsideKey {
  std::string key;
  // 0 stands for the bare corruptKey and puts it ahead of the numbered keys, which LoadPlayerInfo
  // starts at 1.
  int number = 0;
};

// The profiles set aside, oldest first: corruptKey itself (from earlier versions), then
// corruptKey-<n> by n.
std::vector<AsideKey> AsideKeys(const engine::Store& store) {
  const std::string prefix = std::string(DataMgr::corruptKey) + "-";
  std::vector<AsideKey> keys;
  for (const std::string& key : store.Keys()) {
    if (key == DataMgr::corruptKey) {
      keys.push_back({key, 0});
      continue;
    }
    // Passes only the prefix followed by one to nine digits. Nine digits are at most 999999999,
    // which fits an int, so the stoi below cannot throw; a bare "-" or "-1a" is skipped.
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0 ||
        key.find_first_not_of("0123456789", prefix.size()) != std::string::npos ||
        key.size() - prefix.size() > 9) {
      continue;
    }
    keys.push_back({key, std::stoi(key.substr(prefix.size()))});
  }
  // LoadPlayerInfo relies on this order: the last element gives the next free number, and walking
  // backwards tries the newest first.
  std::sort(keys.begin(), keys.end(),
            [](const AsideKey& a, const AsideKey& b) { return a.number < b.number; });
  return keys;
}

}  // namespace

// The load has to come before IsNewDay, which compares today with the lastLoginDateTime of the
// loaded profile.
void DataMgr::Init() {
  playerInfo = LoadPlayerInfo();
  IsNewDay();
  Print::LogClass(playerInfo);
  UpdateMgr::Instance().AddMinuteUpdate(this);
}

// Level 1 is a guide level, so SaveUserInfo does not ask the board source for a board until the
// level has passed 2.
PlayerInfo DataMgr::NewPlayerInfo() {
  PlayerInfo info;
  info.firstLoginDateTime = DateTime::Now();
  info.initVersion = engine::AppFacts::Version();
  info.preVersion = engine::AppFacts::Version();
  info.itemInfos.clear();
  info.currLevel = 1;
  return info;
}

// Reads the texts in the order the store gives them, sets aside the ones not used, then returns
// the chosen profile, a restored one or a new one. It changes store entries on the way but does
// not call Flush itself.
PlayerInfo DataMgr::LoadPlayerInfo() {
  engine::Store& store = engine::Store::Main();
  // More than one text when the file gives the key more than once (the store kept it as it was).
  const std::vector<std::string> given = store.GetAll(playerInfoKey);
  if (given.empty() || given.front().empty())
    return NewPlayerInfo();
  // A trial run of the cipher tests the key before any stored text is judged. Without it a bad key
  // would make all texts fail and be set aside. SaveUserInfo then fails at the same Encrypt, ahead
  // of its Set, so the stored text outlasts the session.
  std::string error;
  // Without a usable key no profile can be read: the stored one is not at fault.
  if (!DESEncrypt::Encrypt("", std::nullopt, &error)) {
    engine::Log::Error("DataMgr: the profile key (setting \"profile_key\") is not usable (" +
                       error +
                       "); the stored profile is left as it is, unread, and a new profile "
                       "plays that cannot be saved");
    return NewPlayerInfo();
  }
  Findings findings;
  std::optional<PlayerInfo> info;
  size_t chosen = 0;
  std::string firstError;
  // Stops at the first text that reads: with bad, good, good, chosen is 1 and the third is not
  // tried. ReadStored overwrites error on a later failure, so the first reason is kept apart for
  // the log line.
  for (size_t i = 0; i < given.size() && !info; ++i) {
    info = ReadStored(given[i], &error, &findings);
    if (info)
      chosen = i;
    else if (firstError.empty())
      firstError = error;
  }

  // Every other text is kept under a key of its own; the same text is not set aside twice
  // (starts that end before their first save).
  const std::vector<AsideKey> aside = AsideKeys(store);
  // One past the highest number, so gaps are not filled: with -1 and -4 present the next key is
  // -5. The bare corruptKey alone gives 1.
  int next = aside.empty() ? 1 : aside.back().number + 1;
  std::string keptUnder;
  for (size_t i = 0; i < given.size(); ++i) {
    // Compares the text, not the index, so a plain repeat of the chosen profile is not set aside.
    // When no text reads, info is empty and none is skipped here.
    if (info && given[i] == given[chosen])
      continue;
    std::string key;
    for (const AsideKey& entry : aside) {
      if (store.Get(entry.key) == given[i])
        key = entry.key;
    }
    if (key.empty()) {
      key = std::string(corruptKey) + "-" + std::to_string(next++);
      store.Set(key, given[i]);
    }
    // The quotes are part of the search, or "PlayerInfo.corrupt-1" would be found inside
    // "PlayerInfo.corrupt-12" and left out of the list.
    if (keptUnder.find("\"" + key + "\"") == std::string::npos)
      keptUnder += (keptUnder.empty() ? "\"" : ", \"") + key + "\"";
  }
  if (info) {
    // The duplicate outweighs whatever reason ReadStored gave, and its line goes in front of the
    // repairs. Texts are counted from 1 in the log, so chosen 1 is reported as text 2.
    if (given.size() > 1) {
      store.Set(playerInfoKey, given[chosen]);
      findings.why = "duplicate-entry";
      findings.lines.insert(findings.lines.begin(),
                            "the store gives the profile " + std::to_string(given.size()) +
                                " times; text " + std::to_string(chosen + 1) + " is the profile, " +
                                (keptUnder.empty() ? "the others are the same text"
                                                   : "the others are kept under " + keptUnder));
    }
    Report(findings);
    return std::move(*info);
  }

  const std::string copy = CopyText(store.KeepAsLoaded("unreadable-entry"));
  const std::string line = std::string("DataMgr: the stored profile cannot be read (") +
                           firstError + "); it is kept under " + keptUnder;
  // Newest first. The list was made before this load added its own keys, so a text set aside for
  // the first time above is not tried again here.
  for (auto entry = aside.rbegin(); entry != aside.rend(); ++entry) {
    const std::string text = store.Get(entry->key).value_or("");
    std::string ignored;
    Findings restored;
    std::optional<PlayerInfo> back = ReadStored(text, &ignored, &restored);
    if (!back)
      continue;
    // The set-aside entry becomes the profile again; it is not lost if the process dies here.
    store.Set(playerInfoKey, text);
    store.Delete(entry->key);
    engine::Log::Error(line + "; the profile kept under \"" + entry->key +
                       "\" reads with this key and is the profile again" + copy);
    Report(restored);
    return std::move(*back);
  }
  engine::Log::Error(line + " and a new profile starts" + copy);
  return NewPlayerInfo();
}

// Gives the tail of a log line with its own leading "; ", so callers can append it
// unconditionally; it is empty when no file was loaded.
std::string DataMgr::CopyText(const std::optional<std::filesystem::path>& copy) {
  if (copy)
    return "; the file as it was is kept as " + copy->string();
  // Without a file read there is nothing to keep.
  return engine::Store::Main().Loaded()
             ? "; the file cannot be kept aside, so nothing is saved over it"
             : "";
}

// A clean load returns before KeepAsLoaded, so it asks for no copy. Otherwise one copy is asked
// for and all the lines name it.
void DataMgr::Report(const Findings& findings) {
  if (findings.lines.empty())
    return;
  const std::string copy = CopyText(engine::Store::Main().KeepAsLoaded(findings.why));
  for (const std::string& line : findings.lines)
    engine::Log::Error("DataMgr: " + line + copy);
}

// A text passes three stages: decipher, parse, repair. A failure in the first two returns before
// findings is touched, so the caller can pass the same findings for several texts and get only
// those of the one that read.
std::optional<PlayerInfo> DataMgr::ReadStored(const std::string& stored, std::string* error,
                                              Findings* findings) {
  const std::optional<std::string> json = DESEncrypt::Decrypt(stored, std::nullopt, error);
  std::vector<std::string> repairs;
  std::vector<std::string> duplicates;
  std::optional<PlayerInfo> info =
      json ? PlayerInfo::FromJson(*json, error, &repairs, &duplicates) : std::nullopt;
  if (!info)
    return std::nullopt;
  const std::vector<std::string> more = info->Repair();
  repairs.insert(repairs.end(), more.begin(), more.end());
  // No score reaches a level beyond the table's last; a damaged table says nothing of it.
  if (const LevelData* levels = LevelData::Instance();
      levels != nullptr && levels->Whole() && info->currLevel > levels->MaxLevel()) {
    // With a table that ends at level 100, a stored level of 130 becomes 100. The note is built
    // before the assignment because it quotes the old level.
    repairs.push_back("currLevel is " + std::to_string(info->currLevel) +
                      ", above the last level " + std::to_string(levels->MaxLevel()) +
                      "; repaired to it");
    info->currLevel = levels->MaxLevel();
  }
  // The copy of the file is named by the weightiest finding.
  const bool board = std::any_of(repairs.begin(), repairs.end(), [](const std::string& repair) {
    // With position 0, rfind looks only at the start of the text, so this is a prefix test for
    // notes about the board.
    return repair.rfind("itemInfos", 0) == 0;
  });
  // A profile with both a duplicate and a board repair is filed as "duplicate-entry". With no
  // notes at all, why and lines stay as they came in.
  if (!duplicates.empty())
    findings->why = "duplicate-entry";
  else if (board)
    findings->why = "misfit-board";
  else if (!repairs.empty())
    findings->why = "repaired-field";
  for (const std::vector<std::string>* notes : {&duplicates, &repairs}) {
    for (const std::string& note : *notes)
      findings->lines.push_back("the stored profile's " + note);
  }
  return info;
}

// Compares calendar days, not hours: a login at 23:59 and one at 00:01 count as two days. An empty
// last login has the date 0001-01-01, so a present-day clock counts as later. A second call on the
// same day returns false.
bool DataMgr::IsNewDay() {
  const DateTime now = DateTime::Now();
  // Dates move forward only: a clock set back counts no day, and the last login stays.
  if (now.LocalDate() <= playerInfo.lastLoginDateTime.LocalDate())
    return false;
  playerInfo.loginDay = SaturatingAdd(playerInfo.loginDay, 1);
  playerInfo.lastLoginDateTime = now;
  return true;
}

void DataMgr::SaveUserInfo() {
  // The source is tested first because calling an empty std::function throws.
  if (boardSource && !isGuideLevel()) {
    if (std::optional<std::vector<ItemInfo>> board = boardSource())
      playerInfo.itemInfos = std::move(*board);
  }
  const std::string json = playerInfo.ToJson();
  std::string error;
  const std::optional<std::string> cipher = DESEncrypt::Encrypt(json, std::nullopt, &error);
  engine::Store& store = engine::Store::Main();
  // When enciphering fails, the Set is skipped and the entry stored before stays. lastSaveError is
  // cleared only after a successful flush; both kinds of failure run on to the shared report
  // below.
  if (cipher) {
    store.Set(playerInfoKey, *cipher);
    Print::Error(json);
    if (store.Flush()) {
      lastSaveError.clear();
      return;
    }
    error = "the data folder cannot be written (" + store.File().parent_path().string() + ")";
  } else {
    error = "it cannot be enciphered: " + error;
  }
  // Said at once: the player is about to lose what was played since the last save.
  lastSaveError = "the profile is not saved, " + error;
  engine::Log::Error("DataMgr: " + lastSaveError +
                     "; progress since the last save is lost unless a later save succeeds");
}

// The score event goes last, after the best score and the level have followed. From 90 to 130 with
// a best of 100, the best becomes 130, the level is looked up for 130, and E_ScoreChanged carries
// 40. A lower score can also move the level down.
void DataMgr::SetCurrScore(int value) {
  const int old = playerInfo.currScore;
  playerInfo.currScore = value;
  if (playerInfo.maxScore < playerInfo.currScore)
    SetMaxScore(playerInfo.currScore);
  if (const LevelData* levels = LevelData::Instance()) {
    int preTotalScore = 0;
    const int level = levels->GetLevelByScore(playerInfo.currScore, preTotalScore);
    if (level != playerInfo.currLevel)
      SetCurrLevel(level);
  }
  EventCenter::Broadcast(EventCenterType::E_ScoreChanged, Change(value, old));
}

void DataMgr::SetCurrLevel(int value) {
  const int old = playerInfo.currLevel;
  playerInfo.currLevel = value;
  if (value != old)
    EventCenter::Broadcast(EventCenterType::E_LevelChanged, Change(value, old));
}

int DataMgr::CurrCfgLevel() const {
  return LevelData::GetCfgLevel(playerInfo.currLevel);
}

void DataMgr::CountSkillUse() {
  playerInfo.usedSkillCount = SaturatingAdd(playerInfo.usedSkillCount, 1);
}

// Takes the value without comparing, so it can lower the best score too; SetCurrScore makes the
// comparison before calling.
void DataMgr::SetMaxScore(int value) {
  playerInfo.maxScore = value;
  EventCenter::Broadcast(EventCenterType::E_MaxScoreChanged);
}

// 1.125 gives 112.5, then 112 and 1.12; 1.375 gives 137.5, then 138 and 1.38. The balance itself
// keeps its full precision.
double DataMgr::Dollar() const {
  // The default rounding mode sends halves to the even neighbour.
  return std::nearbyint(playerInfo.dollar * 100.0) / 100.0;
}

void DataMgr::AddDollar(float value) {
  const double old = playerInfo.dollar;
  const double sum = old + static_cast<double>(value);
  // clamp would let NaN through, since its comparisons are all false. A sum that is not finite
  // leaves the balance alone and the event carries 0. From 2.00, adding -5 gives 0 and the event
  // carries -2.
  if (std::isfinite(sum))
    playerInfo.dollar = std::clamp(sum, 0.0, PlayerInfo::kMaxDollar);
  EventCenter::Broadcast<float>(EventCenterType::E_DollarChanged,
                                static_cast<float>(playerInfo.dollar - old));
}

void DataMgr::AddGold(int value) {
  const int old = playerInfo.gold;
  // The event is worked out from the balance after the stop: 30 gold with -50 added becomes 0, and
  // the event carries -30, not -50.
  playerInfo.gold = SaturatingAdd(playerInfo.gold, value, 0);
  EventCenter::Broadcast(EventCenterType::E_GoldChanged, Change(playerInfo.gold, old));
}
