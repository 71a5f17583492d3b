// DataMgr::SaveUserInfo on a full profile: board capture, JSON, cipher and the store's atomic
// flush to a data folder on the local disk (temp file, fsync, rename, fsync of the folder).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/BehaviourSingleton.h"
#include "engine/app/Paths.h"
#include "engine/loop/App.h"
#include "engine/store/Store.h"
#include "player/DataMgr.h"

namespace {

void BM_SaveUserInfo(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvix-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path data(pattern);
  engine::App app;
  engine::Paths::SetDataDir(data);
  Game::Current().managerHost = app.GetWorld().CreateRoot("GameInit");

  DataMgr& mgr = DataMgr::Instance();
  std::vector<ItemInfo> board;
  for (int x = 0; x < 5; ++x) {
    for (int y = 0; y < 5; ++y)
      board.emplace_back(static_cast<DetailType>(2 << ((x + y) % 11)), x, y);
  }
  mgr.playerInfo.currLevel = 12;
  mgr.playerInfo.currScore = 123456;
  mgr.playerInfo.maxScore = 234567;
  mgr.playerInfo.gotAchiveIds = {1, 2, 3, 4, 5, 6, 7, 8};
  mgr.SetBoardSource([&board] { return std::optional(board); });

  for (auto _ : state)
    mgr.SaveUserInfo();

  app.GetContext().EndApplication();
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_SaveUserInfo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
