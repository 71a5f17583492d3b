/*
 * Forwards an effect's name to SoundMgr, which loads and plays it.
 */
#include "res/GameSounds.h"

#include "res/SoundMgr.h"

namespace GameSounds {

void Play(std::string_view name) {
  SoundMgr::Instance().PlayEffect(name);
}

}  // namespace GameSounds
