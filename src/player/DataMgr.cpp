#include "player/DataMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/EventCenter.h"
#include "core/UpdateMgr.h"
#include "data/DESEncrypt.h"
#include "data/LevelData.h"
#include "engine/app/AppFacts.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "util/Print.h"

namespace {

// The difference as the event carries it: modulo 2^32 when it leaves the range of int.
int Change(int value, int old) {
  return static_cast<int>(static_cast<int64_t>(value) - static_cast<int64_t>(old));
}

}  // namespace

void DataMgr::Init() {
  playerInfo = LoadPlayerInfo();
  IsNewDay();
  Print::LogClass(playerInfo);
  UpdateMgr::Instance().AddMinuteUpdate(this);
}

PlayerInfo DataMgr::NewPlayerInfo() {
  PlayerInfo info;
  info.firstLoginDateTime = DateTime::Now();
  info.initVersion = engine::AppFacts::Version();
  info.preVersion = engine::AppFacts::Version();
  info.itemInfos.clear();
  info.currLevel = 1;
  return info;
}

PlayerInfo DataMgr::LoadPlayerInfo() {
  engine::Store& store = engine::Store::Main();
  const std::string stored = store.Get(playerInfoKey).value_or("");
  if (stored.empty())
    return NewPlayerInfo();
  std::string error;
  const std::optional<std::string> json = DESEncrypt::Decrypt(stored, std::nullopt, &error);
  std::optional<PlayerInfo> info = json ? PlayerInfo::FromJson(*json, &error) : std::nullopt;
  if (info)
    return std::move(*info);
  // Kept aside until the next unreadable one; the next save writes it with the new profile.
  store.Set(corruptKey, stored);
  engine::Log::Error(std::string("DataMgr: the stored profile cannot be read (") + error +
                     "); it is kept under \"" + corruptKey + "\" and a new profile starts");
  return NewPlayerInfo();
}

bool DataMgr::IsNewDay() {
  const DateTime now = DateTime::Now();
  if (now.LocalDate() == playerInfo.lastLoginDateTime.LocalDate())
    return false;
  ++playerInfo.loginDay;
  playerInfo.lastLoginDateTime = now;
  return true;
}

void DataMgr::SaveUserInfo() {
  if (boardSource.isTweening && boardSource.GetCurrItemInfos && !boardSource.isTweening() &&
      !isGuideLevel()) {
    playerInfo.itemInfos = boardSource.GetCurrItemInfos();
  }
  const std::string json = playerInfo.ToJson();
  std::string error;
  const std::optional<std::string> cipher = DESEncrypt::Encrypt(json, std::nullopt, &error);
  if (!cipher) {
    engine::Log::Error("DataMgr: the profile cannot be enciphered, nothing is saved: " + error);
    return;
  }
  engine::Store& store = engine::Store::Main();
  store.Set(playerInfoKey, *cipher);
  Print::Error(json);
  store.Flush();
}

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

void DataMgr::SetMaxScore(int value) {
  playerInfo.maxScore = value;
  EventCenter::Broadcast(EventCenterType::E_MaxScoreChanged);
}

double DataMgr::Dollar() const {
  // The default rounding mode sends halves to the even neighbour.
  return std::nearbyint(playerInfo.dollar * 100.0) / 100.0;
}

void DataMgr::AddDollar(float value) {
  playerInfo.dollar += value;
  EventCenter::Broadcast<float>(EventCenterType::E_DollarChanged, value);
}

void DataMgr::AddGold(int value) {
  const int64_t sum = static_cast<int64_t>(playerInfo.gold) + value;
  playerInfo.gold = static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  EventCenter::Broadcast(EventCenterType::E_GoldChanged, value);
}
