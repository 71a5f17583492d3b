/*
 * Keeps the node that hosts component managers and builds a substitute root when none is set.
 * Without a current world there is nowhere to build one, so HostFor logs an error and aborts.
 */
#include "core/BehaviourSingleton.h"

#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/object/World.h"

namespace {

engine::Handle<engine::Node>& StartupHandle() {
  static engine::Handle<engine::Node> startup;
  return startup;
}

}  // namespace

void BehaviourSingletonBase::SetStartupNode(engine::Node* node) {
  StartupHandle() = node;
}

engine::Node* BehaviourSingletonBase::StartupNode() {
  return StartupHandle().Get();
}

engine::Node& BehaviourSingletonBase::HostFor(const std::string& className) {
  if (engine::Node* startup = StartupNode())
    return *startup;
  engine::World* world = engine::World::Current();
  if (world == nullptr) {
    engine::Log::Error(className + ": a component manager needs a running app");
    std::abort();
  }
  engine::Log::Warning(className +
                       ": no start-up node; component managers go under a root node \"Managers\"");
  engine::Node* root = world->CreateRoot("Managers");
  world->KeepAcrossScenes(*root);
  // Stored as the start-up node so that later managers share this root instead of each creating
  // another.
  SetStartupNode(root);
  return *root;
}
