#include "util/debug/Print.h"

#include <cstdlib>
#include <cstring>

namespace {

// Process-wide: a developer's switch from the environment, the same for every game the process
// runs (its lines go to the one log sink).
bool& EnabledFlag() {
  static bool on = [] {
    const char* env = std::getenv("QUORVIX_DEBUG_PRINT");
    return env != nullptr && std::strcmp(env, "0") != 0 && *env != '\0';
  }();
  return on;
}

}  // namespace

bool Print::Enabled() {
  return EnabledFlag();
}
void Print::SetEnabled(bool on) {
  EnabledFlag() = on;
}
