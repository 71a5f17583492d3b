#pragma once

#include "game/Game.h"
#include "game/SingletonBase.h"

// The base of every plain manager: one T per game (T derives from Singleton<T>), a part of the
// Game that T names in kInGame, made on first access. Main thread only.
//
//   class DataMgr : public Singleton<DataMgr> {
//     static constexpr engine::Part<DataMgr> Game::*kInGame = &Game::data;
//     void Init() override; ...
//   };
//   DataMgr::Instance().AddGold(5);
template <class T>
class Singleton : public SingletonBase {
 public:
  // The current game's T, made on first access and then its Init called. The T is stored
  // before Init runs, so an Init that reads Instance gets it and does not recurse. Its Uninit
  // runs when the game ends.
  static T& Instance() {
    Game& game = Game::Current();
    engine::Part<T>& slot = game.*T::kInGame;
    if (T* live = slot.Get())
      return *live;
    T& made = game.Made(T::kInGame);
    game.Inited(made);
    made.Init();
    return made;
  }

  // Forces creation now.
  static void Create() { Instance(); }

 protected:
  Singleton() = default;
};
