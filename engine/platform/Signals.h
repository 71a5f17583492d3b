#pragma once

namespace engine {

// SIGINT, SIGTERM and SIGHUP ask the loop to quit (so the game saves first) instead of killing
// it; SIGPIPE is ignored, so output to a reader that is gone fails instead of ending the game.
class Signals {
 public:
  static void Install();
  static bool QuitRequested();
};

}  // namespace engine
