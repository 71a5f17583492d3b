#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/ItemInfo.h"
#include "player/DateTime.h"

// The player's whole state: progress, balances, counters, dates, claimed achievements and the
// saved board. DataMgr owns the one instance; its JSON form is what the store keeps (enciphered).
class PlayerInfo {
 public:
  // Every field at its first value below: maxLevel and maxNum 4, both volumes 0.5, the rest zero,
  // false, empty or the empty date. A new profile also gets the first-start values (DataMgr).
  PlayerInfo() = default;

  // The largest dollar balance: far beyond any a player earns, small enough that every cent of it
  // is exact in a double.
  static constexpr double kMaxDollar = 1e9;

  DateTime firstLoginDateTime;
  // The last start on a new calendar day.
  DateTime lastLoginDateTime;
  // The last pause or quit.
  DateTime lastExitDateTime;
  // Calendar days on which the game was started.
  int loginDay = 0;
  // The version that created the profile; preVersion is set with it and not changed afterwards.
  std::string initVersion;
  std::string preVersion;
  // The saved board: one entry per tile.
  std::vector<ItemInfo> itemInfos;
  // 1 and 2 are the guide levels.
  int currLevel = 0;
  int maxLevel = 4;
  int maxNum = 4;
  double dollar = 0;
  int gold = 0;
  int exp = 0;
  int currScore = 0;
  int energy = 0;
  bool isMute = false;
  double effectVolume = 0.5;
  double bgVolume = 0.5;
  // The best score.
  int maxScore = 0;
  int usedSkillCount = 0;
  // Ids of the achievements already claimed.
  std::vector<int> gotAchiveIds;
  // The language the player chose ("en", "zh"); empty to follow the system's locale.
  std::string language;
  // The window fills the screen (desktop).
  bool isFullScreen = false;

  bool operator==(const PlayerInfo&) const = default;

  // Calls visit(name, field) for every field, in declaration order.
  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit& visit);

  template <class Out>
  void PrintFields(Out& out) const {
    VisitFields(*this, out);
  }

  // One JSON object, its keys the field names in declaration order: numbers, a boolean, strings,
  // itemInfos as objects {"itemDetailType", "x", "y"}, gotAchiveIds as numbers, the dates as
  // ISO 8601 texts (DateTime).
  std::string ToJson() const;
  // A record made with the constructor without arguments, filled from the keys present: unknown
  // keys are ignored, missing keys and null values keep the first value. Nothing, with the reason
  // in `error`, for a text that is no JSON object, nests too deep, or has a known key whose value
  // has the wrong type. A whole number beyond int becomes the nearest int, with a line naming the
  // field in `repairs`. A key given twice in one object reads its first value; each later one is
  // named in `duplicates`.
  static std::optional<PlayerInfo> FromJson(std::string_view json, std::string* error = nullptr,
                                            std::vector<std::string>* repairs = nullptr,
                                            std::vector<std::string>* duplicates = nullptr);
  // Moves fields that no rule can work with to the nearest sound value: currLevel to at least 1;
  // loginDay, usedSkillCount, gold, exp, currScore, energy and maxScore to at least 0; dollar into
  // 0..kMaxDollar and the volumes into 0..1 (a value that is no number to 0, or to 0.5 for a
  // volume); and a saved board that does not fit the 5 x 5 board (a kind that is no number tile, a
  // cell outside it, two entries in one cell) keeps its good tiles (BoardSource::Mend). One line
  // per field repaired, naming it.
  std::vector<std::string> Repair();
};

template <class Self, class Visit>
void PlayerInfo::VisitFields(Self& self, Visit& visit) {
  visit("firstLoginDateTime", self.firstLoginDateTime);
  visit("lastLoginDateTime", self.lastLoginDateTime);
  visit("lastExitDateTime", self.lastExitDateTime);
  visit("loginDay", self.loginDay);
  visit("initVersion", self.initVersion);
  visit("preVersion", self.preVersion);
  visit("itemInfos", self.itemInfos);
  visit("currLevel", self.currLevel);
  visit("maxLevel", self.maxLevel);
  visit("maxNum", self.maxNum);
  visit("dollar", self.dollar);
  visit("gold", self.gold);
  visit("exp", self.exp);
  visit("currScore", self.currScore);
  visit("energy", self.energy);
  visit("isMute", self.isMute);
  visit("effectVolume", self.effectVolume);
  visit("bgVolume", self.bgVolume);
  visit("maxScore", self.maxScore);
  visit("usedSkillCount", self.usedSkillCount);
  visit("gotAchiveIds", self.gotAchiveIds);
  visit("language", self.language);
  visit("isFullScreen", self.isFullScreen);
}
