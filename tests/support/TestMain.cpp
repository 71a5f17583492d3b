#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Random.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "support/TempDir.h"

// Every test binary: no display, no audio device, a data folder of its own, the repository's
// assets, a fixed seed.
int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::InitGoogleTest(&argc, argv);
  test::TempDir dataDir;
  engine::Paths::SetDataDir(dataDir.Path());
  engine::Paths::SetAssetsDir(QUORVIX_ASSETS_DIR);
  engine::Paths::SetGeneratedAssetsDir(QUORVIX_GENERATED_ASSETS_DIR);
  engine::Random::Seed(12345);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  return RUN_ALL_TESTS();
}
