#include "util/debug/Print.h"

#include "game/Game.h"

bool Print::Enabled() {
  // Lines from outside a game (a tool, a test without an app) follow the environment alone.
  const Game* game = Game::Existing();
  return game != nullptr ? game->debugPrint : Game::DebugPrintFromEnvironment();
}
void Print::SetEnabled(bool on) {
  Game::Current().debugPrint = on;
}
