#pragma once

#include <string>
#include <typeinfo>

#include "engine/object/Component.h"
#include "engine/object/KindNames.h"
#include "engine/object/Node.h"
#include "engine/object/Object.h"
#include "game/Game.h"

// What every component manager shares: the node that hosts them.
class BehaviourSingletonBase : public engine::Component {
 protected:
  // The node to put a new manager's node under: the game's manager host (the start-up
  // component's node). Without one, a new root "Managers" of the running world, kept across
  // scenes, becomes it (with a warning). An app must be running.
  static engine::Node& HostFor(Game& game, const std::string& className);
};

// The base of every component manager: one live T component per game (T derives from
// BehaviourSingleton<T>), on a node named exactly as the class under the game's manager host,
// its handle kept in the Game field that T names in kInGame, made on first access; a game that
// ends while its world lives on destroys its managers' nodes. A manager whose node was destroyed
// counts as none: the next access makes a new node and calls Init again. Main thread only.
//
//   class DelayMgr : public BehaviourSingleton<DelayMgr> {
//     static constexpr engine::Handle<DelayMgr> Game::*kInGame = &Game::delays; ...
//   };
//   DelayMgr::Instance().DelayCallFunc(0.5f, [] { ... });
template <class T>
class BehaviourSingleton : public BehaviourSingletonBase {
 public:
  // Adopts the T on the host's child named after the class, or makes that child and its T;
  // stores it, then calls its Init (so an Init that reads Instance does not recurse).
  static T& Instance() {
    Game& game = Game::Current();
    engine::Handle<T>& slot = game.*T::kInGame;
    if (T* live = slot.Get())
      return *live;
    const std::string name = engine::KindNames::Of(typeid(T));
    engine::Node& host = HostFor(game, name);
    T* found = nullptr;
    if (engine::Node* child = host.Find(name))
      found = child->GetComponent<T>();
    if (found == nullptr)
      found = host.CreateChild(name)->template AddComponent<T>();
    slot = found;
    game.Hosts(*found);
    found->Init();
    return *found;
  }

  static void Create() { Instance(); }

  // The current game's live instance, or null; never makes one (nor a game).
  static T* Existing() {
    Game* game = Game::Existing();
    return game != nullptr ? (game->*T::kInGame).Get() : nullptr;
  }

  virtual void Init() {}

 protected:
  BehaviourSingleton() = default;
};
