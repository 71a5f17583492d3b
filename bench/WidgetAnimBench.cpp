// The widget animations: one frame of 500 running tweeners and 100 rolling numbers without
// rendering, and the mesh rebuild of a 200-character label with gradient mark-up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/loop/App.h"
#include "engine/object/World.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "widgets/KvGradientText.h"
#include "widgets/TweenAlpha.h"
#include "widgets/TweenPosition.h"
#include "widgets/TweenRotation.h"
#include "widgets/TweenScale.h"
#include "widgets/UIComponentAnim.h"

namespace {

// Both benchmarks build an App and a canvas of their own before the timed loop. The first moves
// the app and UIComponentAnim on by the same fixed kStep, so an iteration's work does not depend
// on the machine's speed; the second never steps its app and only has one label build its mesh
// again and again.
constexpr int kTweeners = 500;
constexpr int kRolls = 100;
constexpr float kStep = 1.0f / 60;

engine::Node* AddRect(engine::Node* parent, const std::string& name) {
  engine::Node* node = parent->CreateChild(name);
  node->SetRect({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 40}, {0, 0}});
  return node;
}

void TweenersAndRolls(benchmark::State& state) {
  engine::App app;
  engine::Node* canvas = app.GetWorld().CreateRoot("Canvas");
  canvas->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  canvas->AddComponent<engine::Canvas>();
  for (int i = 0; i < kTweeners; ++i) {
    engine::Node* node = AddRect(canvas, "Tweened" + std::to_string(i));
    UITweener* tweener = nullptr;
    // The four kinds take turns, which gives 125 of each; the base pointer lets the settings they
    // share be made once, after the switch.
    switch (i % 4) {
      case 0: {
        auto* t = node->AddComponent<TweenPosition>();
        t->to = {0, 100, 0};
        tweener = t;
        break;
      }
      case 1: {
        auto* t = node->AddComponent<TweenScale>();
        t->to = {2, 2, 1};
        tweener = t;
        break;
      }
      case 2: {
        auto* t = node->AddComponent<TweenRotation>();
        t->to = {0, 0, 180};
        tweener = t;
        break;
      }
      default: {
        node->AddComponent<engine::GroupFader>();
        auto* t = node->AddComponent<TweenAlpha>();
        t->to = 0;
        tweener = t;
        break;
      }
    }
    tweener->style = UITweener::Style::PingPong;
    // Methods run from 6 to 45 and durations from 1.0 to 1.6 s: i = 41 is a TweenScale with method
    // 7 and 1.6 s. The mixed durations keep the tweeners from all turning round in the same frame.
    tweener->method = static_cast<UITweener::Method>(6 + i % 40);
    tweener->duration = 1.0f + static_cast<float>(i % 7) * 0.1f;
  }
  UIComponentAnim& anim = UIComponentAnim::Instance();
  std::vector<engine::Label*> labels;
  for (int i = 0; i < kRolls; ++i)
    labels.push_back(AddRect(canvas, "Roll" + std::to_string(i))->AddComponent<engine::Label>());
  // One step outside the timing, so that the new components' first frame is not measured.
  app.Step(kStep);
  int frame = 0;
  for (auto _ : state) {
    // Long rolls, restarted before they end, so all of them run in every measured frame.
    if (frame++ % 600 == 0) {
      // 600 frames of 1/60 s are 10 s, half of a roll's 20 s. Frame 0 starts the first rolls, so
      // starting them is timed too, but only once in 600 frames.
      for (int i = 0; i < kRolls; ++i)
        anim.AddGimped(labels[static_cast<size_t>(i)], 0, 100000.0f + static_cast<float>(i), 20);
    }
    app.Step(kStep);
    anim.Update(kStep);
  }
  state.counters["running"] = static_cast<double>(anim.showList.size());
}
BENCHMARK(TweenersAndRolls)->Unit(benchmark::kMicrosecond);

// 200 shown characters, Chinese and Latin, in gradient spans, half of them shadowed.
std::string MarkUp() {
  constexpr size_t kShown = 200;
  const std::string plain = "Level 等级 up! ";
  const std::string opens[] = {
      "<gradient top=#FFF3B0 bottom=#FF9A3C>",
      "<gradient top=#B8F0FF bottom=#3C7BFF effect=#000000B0 distance=2,-2>",
  };
  const std::string inner = "Gold 金币 coins";
  // Counted in characters, not bytes, as a Chinese one takes three bytes in UTF-8; both pieces
  // come to 13.
  const size_t plainLength = engine::TextLayout::DecodeUtf8(plain).size();
  const size_t innerLength = engine::TextLayout::DecodeUtf8(inner).size();
  std::string text;
  size_t shown = 0;
  // A round adds 26, so seven rounds give 182 and an eighth would pass 200. The test also keeps
  // kShown - shown from wrapping below zero; here 18 dots fill the rest.
  for (int i = 0; shown + plainLength + innerLength <= kShown; ++i) {
    text += plain + opens[i % 2] + inner + "</gradient>";
    shown += plainLength + innerLength;
  }
  text.append(kShown - shown, '.');
  return text;
}

void GradientMarkUpRebuild(benchmark::State& state) {
  engine::App app;
  engine::Node* canvas = app.GetWorld().CreateRoot("Canvas");
  canvas->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  canvas->AddComponent<engine::Canvas>();
  engine::Node* node = AddRect(canvas, "Label");
  node->SetSizeDelta({2000, 80});
  auto* label = node->AddComponent<KvGradientText>();
  label->SetFontSize(24);
  label->SetText(MarkUp());
  // The first build happens here, outside the timing.
  label->GetMesh();
  for (auto _ : state) {
    // Without this the label could hand back the mesh it already has, and the loop would time no
    // rebuild.
    label->SetVerticesDirty();
    benchmark::DoNotOptimize(label->GetMesh().vertices.data());
  }
  state.counters["chars"] =
      static_cast<double>(engine::TextLayout::DecodeUtf8(label->ShowText()).size());
  state.counters["vertices"] = static_cast<double>(label->GetMesh().vertices.size());
}
BENCHMARK(GradientMarkUpRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
