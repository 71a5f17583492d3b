// Writes a player past the guide (level 3) into a data folder, so windowed runs start on the
// board with the HUD. Usage: bench_profile DIR
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "GameHost.h"
#include "data/DESEncrypt.h"
#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/runner/Runner.h"
#include "engine/store/Store.h"
#include "player/DataMgr.h"
#include "player/PlayerInfo.h"

int main(int argc, char** argv) {
  // Set up here, what every app below starts from.
  engine::Context setup;
  engine::Context::SetCurrent(&setup);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_profile DIR\n");
    return 2;
  }
  // The profile key is a setting of the assets.
  std::string error;
  const std::optional<std::filesystem::path> assets =
      engine::Runner::FindAssets(engine::RunOptions{}, GameName(), error);
  if (!assets) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  engine::Paths::SetAssetsDir(*assets);
  PlayerInfo profile;
  profile.currLevel = 3;
  profile.loginDay = 1;
  engine::Store store(argv[1]);
  store.Set(DataMgr::playerInfoKey, *DESEncrypt::Encrypt(profile.ToJson()));
  store.Flush();
  return 0;
}
