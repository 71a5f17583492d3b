#include "game/Game.h"

#include <cstdlib>
#include <cstring>

#include "engine/app/Context.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/object/World.h"
#include "game/SingletonBase.h"

Game::~Game() {
  // A game that ends while its world lives on (a new game in the same app) takes its component
  // managers with it, so the next game makes its own; at the app's end the world has gone first.
  while (!hosted_.empty()) {
    engine::Component* manager = hosted_.back().Get();
    hosted_.pop_back();
    if (manager != nullptr)
      engine::World::DestroyImmediate(&manager->GetNode());
  }
  while (!inited_.empty()) {
    SingletonBase* last = inited_.back();
    inited_.pop_back();
    last->Uninit();
  }
  order_.EndAll();
}

void Game::Hosts(engine::Component& manager) {
  hosted_.emplace_back(&manager);
}

Game& Game::Current() {
  // Its context still finds it while it ends, so a part ending reaches it and makes no new one.
  return engine::Context::Running().Application<Game>();
}

Game* Game::Existing() {
  engine::Context* context = engine::Context::Current();
  return context != nullptr ? context->FindApplication<Game>() : nullptr;
}

bool Game::DebugPrintFromEnvironment() {
  const char* env = std::getenv("QUORVIX_DEBUG_PRINT");
  return env != nullptr && *env != '\0' && std::strcmp(env, "0") != 0;
}
