#include "engine/platform/Signals.h"

#include <csignal>

namespace engine {
namespace {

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
}

bool Signals::QuitRequested() {
  return g_quit != 0;
}

}  // namespace engine
