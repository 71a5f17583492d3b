#pragma once

#include <string_view>

// The sounds of play, by their asset names, and the one way to play an effect.
namespace GameSounds {

inline constexpr std::string_view kMerge = "merge";
inline constexpr std::string_view kRefuse = "refuse";
inline constexpr std::string_view kCoin = "dropgold";
inline constexpr std::string_view kLevelUp = "levelup";
inline constexpr std::string_view kSkill = "skill";
inline constexpr std::string_view kButton = "button";
inline constexpr std::string_view kMusic = "bgm";

// Plays `name` on SoundMgr's effect players, at the effects' volume.
void Play(std::string_view name);

}  // namespace GameSounds
