/*
 * Finds the node that manager nodes hang under, making a root when the game has no live one.
 */
#include "core/BehaviourSingleton.h"

#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/object/World.h"

engine::Node& BehaviourSingletonBase::HostFor(Game& game, const std::string& className) {
  if (engine::Node* host = game.managerHost.Get())
    return *host;
  engine::World* world = engine::World::Current();
  if (world == nullptr) {
    engine::Log::Error(className + ": a component manager needs a running app");
    std::abort();
  }
  engine::Log::Warning(className +
                       ": no start-up node; component managers go under a root node \"Managers\"");
  engine::Node* root = world->CreateRoot("Managers");
  world->KeepAcrossScenes(*root);
  // Stored in the game so that later managers join this root instead of each making another.
  game.managerHost = root;
  return *root;
}
