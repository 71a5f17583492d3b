#pragma once

namespace engine {

// SIGINT and SIGTERM ask the loop to quit (so the game saves first) instead of killing it.
class Signals {
 public:
  static void Install();
  static bool QuitRequested();
};

}  // namespace engine
