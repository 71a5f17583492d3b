#include "engine/platform/Signals.h"

#include <csignal>

namespace engine {
namespace {

// Process-wide: a signal reaches the process, and its handler may touch nothing else.
volatile std::sig_atomic_t g_quit = 0;

extern "C" void OnQuitSignal(int) {
  g_quit = 1;
}

}  // namespace

void Signals::Install() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A closed terminal ends the game like SIGTERM, saving first.
  sigaction(SIGHUP, &action, nullptr);
  // A reader of standard output that went away makes a write fail (EPIPE), not the game die.
  std::signal(SIGPIPE, SIG_IGN);
}

bool Signals::QuitRequested() {
  return g_quit != 0;
}

}  // namespace engine
