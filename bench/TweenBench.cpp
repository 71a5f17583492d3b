// Cost of the tween pass: frames with many live tweens of interface nodes.
#include <benchmark/benchmark.h>

#include "engine/loop/App.h"
#include "engine/tween/Tweens.h"

namespace {

void BM_LiveTweensPerFrame(benchmark::State& state) {
  engine::App app;
  engine::Node* parent = app.GetWorld().CreateRoot("Parent");
  // The parent and each tile get a rectangle because the tween moves a node's anchored position.
  parent->SetRect(engine::RectLayout{});
  for (int64_t i = 0; i < state.range(0); ++i) {
    engine::Node* node = parent->CreateChild("Tile");
    node->SetRect(engine::RectLayout{});
    // Endless yoyo loops hold the load constant: a single pass of 0.5 s would end after about 30
    // steps of 1/60 s and leave later iterations little to measure.
    engine::Tweens::AnchorPos(*node, {100.0f, 200.0f}, 0.5f)
        .SetLoops(engine::Tween::kEndless, engine::LoopType::Yoyo);
  }
  for (auto _ : state)
    app.Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LiveTweensPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
