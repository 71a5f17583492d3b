#include "game/Game.h"

#include "engine/app/Context.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/object/World.h"
#include "game/SingletonBase.h"

Game::Game(engine::Context& context) : context_(context) {
  // Lent to its context too, so the parts that end with it still find it (the context keeps no
  // pointer to its application while that ends). The one static this adds, the context's
  // number for the type Game, is the same in every context and holds no state of a game.
  context_.Lend(*this);
}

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
  context_.GiveBack(*this);
}

void Game::Hosts(engine::Component& manager) {
  hosted_.emplace_back(&manager);
}

Game& Game::Current() {
  engine::Context& context = engine::Context::Running();
  if (Game* game = context.Find<Game>())
    return *game;
  return context.Application<Game>();
}

Game* Game::Existing() {
  engine::Context* context = engine::Context::Current();
  return context != nullptr ? context->Find<Game>() : nullptr;
}
