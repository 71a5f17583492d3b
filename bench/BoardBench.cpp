// Tap resolution on a full 5 x 5 board: the group search and one path per member, as a number
// tile's tap runs them before its turn starts.
#include <benchmark/benchmark.h>

#include <vector>

#include "board/BoardModel.h"

namespace {

void ResolveTap(benchmark::State& state, const std::vector<int>& values, int x, int y) {
  BoardHost host;
  BoardModel board(host);
  board.CreateCells(values);
  CellItem& tapped = *board.GetBaseItem(x, y);
  for (auto _ : state) {
    std::vector<CellItem*> list = board.GetLinkItem(tapped);
    auto pathList = board.FindWays(list, tapped);
    benchmark::DoNotOptimize(pathList);
  }
  state.counters["members"] = static_cast<double>(board.GetLinkItem(tapped).size());
}

// Every tile alike: the largest group, 24 members, tapped in a corner (the longest paths).
void BM_TapLargestGroup(benchmark::State& state) {
  ResolveTap(state, std::vector<int>(25, 2), 0, 0);
}

// The largest group tapped in the middle of the board.
void BM_TapLargestGroupCenter(benchmark::State& state) {
  ResolveTap(state, std::vector<int>(25, 2), 2, 2);
}

// A checkerboard of 64s and 128s with an L of four 2s: a group of three members.
void BM_TapTypicalGroup(benchmark::State& state) {
  std::vector<int> values;
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c)
      values.push_back((c + r) % 2 == 0 ? 64 : 128);
  }
  for (int cell : {7, 12, 17, 18})
    values[static_cast<size_t>(cell)] = 2;
  ResolveTap(state, values, 3, 3);
}

BENCHMARK(BM_TapLargestGroup);
BENCHMARK(BM_TapLargestGroupCenter);
BENCHMARK(BM_TapTypicalGroup);

}  // namespace

BENCHMARK_MAIN();
