#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/app/Random.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"

// Every test binary: no display, no audio device, English texts whatever the developer's locale
// (the games it starts inherit it too), a data folder of its own, the repository's assets, a
// fixed seed, set on a context of the binary's own that every app it makes starts from.
int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  testing::InitGoogleTest(&argc, argv);
  test::TempDir dataDir;
  engine::Context setup;
  engine::Context::SetCurrent(&setup);
  engine::Paths::SetDataDir(dataDir.Path());
  engine::Paths::SetAssetsDir(QUORVIX_ASSETS_DIR);
  engine::Paths::SetGeneratedAssetsDir(QUORVIX_GENERATED_ASSETS_DIR);
  engine::Random::Seed(12345);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  return RUN_ALL_TESTS();
}
