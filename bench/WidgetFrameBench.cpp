// A frame of 300 widgets (100 images of 128 x 128 px, 200 short labels) drawn headless at
// 720 x 1280 by the engine, and the same quads and glyphs drawn with bare SDL calls, in one
// run; also layout and mesh upkeep of a frame in which nothing changed. Prints the medians'
// ratio and the peak resident memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SDL.h"

#include "engine/app/Context.h"
#include "engine/loop/App.h"
#include "engine/object/World.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"

namespace {

// One scene, built on first use and shared by the three benchmarks, is drawn by the engine and
// again from a flat list of rectangles read out of the engine's own meshes, so both ways cover the
// same pixels. The reporter keeps each benchmark's median while it prints, and main compares them
// once the runs are over. The engine's context has to be current before the first benchmark asks
// for the scene.
constexpr int kImages = 100;
constexpr int kLabels = 200;
constexpr int kImageSize = 128;

// The headless canvas, the scene, and the bare draw list made from the scene's own meshes.
struct Frame {
  // The raw SDL pointers belong to this struct and are released in its destructor. The renderer
  // draws into the surface, which therefore has to outlive it.
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::App> app;
  std::unique_ptr<engine::Ui> ui;
  // Shared by the 100 images, so they draw from one texture.
  std::shared_ptr<engine::Sprite> sprite = std::make_shared<engine::Sprite>();

  SDL_Texture* imageTexture = nullptr;
  SDL_Texture* glyphTexture = nullptr;
  std::vector<SDL_Rect> imageRects;
  std::vector<std::pair<SDL_Rect, SDL_Rect>> glyphs;  // source in the atlas, target on screen

  Frame() {
    SDL_Init(SDL_INIT_VIDEO);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    app = std::make_unique<engine::App>();
    ui = std::make_unique<engine::Ui>(*app);

    // A round, half-transparent-edged picture: blending has real work to do.
    sprite->name = "disc";
    sprite->texture = engine::Texture::Create(kImageSize, kImageSize);
    sprite->size = {kImageSize, kImageSize};
    SDL_Surface* pixels = sprite->texture->Surface();
    for (int y = 0; y < kImageSize; ++y) {
      for (int x = 0; x < kImageSize; ++x) {
        // Distance from the centre, with 1 at a radius of 64 px. Up to 0.8 (51.2 px) the disc is
        // opaque, then comes a half-transparent ring, and the corners are clear: pixel (10, 63)
        // gives 0.84 and alpha 128, pixel (0, 0) gives 1.40 and alpha 0.
        const float d = std::hypot(x - 63.5f, y - 63.5f) / 64.0f;
        const auto alpha = static_cast<uint8_t>(d > 1 ? 0 : d > 0.8f ? 128 : 255);
        auto* p = static_cast<uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
        p[0] = static_cast<uint8_t>(x * 2);
        p[1] = static_cast<uint8_t>(y * 2);
        p[2] = 200;
        p[3] = alpha;
      }
    }
    // The pixels were written straight into the surface, so the texture has to be told.
    sprite->texture->MarkChanged();

    engine::Node* canvas = app->GetWorld().CreateRoot("Canvas");
    canvas->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::HitTester>();
    for (int i = 0; i < kImages; ++i) {
      engine::Node* node = canvas->CreateChild("Image" + std::to_string(i));
      // Ten columns 59 px apart and ten rows 115 px apart: the 128 px images overlap, so pixels
      // are blended more than once, yet the last one ends at 659 x 1163, inside the canvas.
      const glm::vec2 topLeft(static_cast<float>(i % 10) * 59, static_cast<float>(i / 10) * 115);
      // Anchor and pivot are the top left corner and y points up, so going down the screen takes a
      // negative y.
      node->SetRect({{0, 1}, {0, 1}, {0, 1}, {kImageSize, kImageSize}, {topLeft.x, -topLeft.y}});
      node->AddComponent<engine::Image>()->SetSprite(sprite);
    }
    for (int i = 0; i < kLabels; ++i) {
      engine::Node* node = canvas->CreateChild("Label" + std::to_string(i));
      // Five columns and forty rows; the last label ends at 716 x 1278, just inside the canvas.
      const glm::vec2 topLeft(static_cast<float>(i % 5) * 144, static_cast<float>(i / 5) * 32);
      node->SetRect({{0, 1}, {0, 1}, {0, 1}, {140, 30}, {topLeft.x, -topLeft.y}});
      auto* label = node->AddComponent<engine::Label>();
      label->SetFontSize(22);
      label->SetText("Item " + std::to_string(i * 7));
    }
    // One full frame has to come before the copies below: they need the glyphs in the atlas and
    // the nodes laid out.
    app->Step(1.0 / 60.0);
    ui->Draw(renderer);

    imageTexture = Upload(*sprite->texture);
    glyphTexture = Upload(*engine::Font::AtlasTexture());
    CollectBareDrawList(*canvas);
  }

  ~Frame() {
    // Textures go before the renderer that made them, ui before the app it was built on, and the
    // surface last.
    SDL_DestroyTexture(imageTexture);
    SDL_DestroyTexture(glyphTexture);
    ui.reset();
    app.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }

  SDL_Texture* Upload(const engine::Texture& texture) const {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture.Width(), texture.Height());
    if (!texture.AlphaOnly()) {
      SDL_UpdateTexture(t, nullptr, texture.Surface()->pixels, texture.Surface()->pitch);
    } else {
      // Glyph pages hold coverage only: white with that alpha.
      std::vector<uint32_t> rgba(static_cast<size_t>(texture.Width()) * texture.Height());
      const SDL_Surface* s = texture.Surface();
      // The source is read by its pitch, since SDL may pad its rows, while the copy is packed at
      // four bytes a pixel. The bytes go in as R, G, B, A, the order RGBA32 means on any machine.
      for (int y = 0; y < texture.Height(); ++y) {
        for (int x = 0; x < texture.Width(); ++x) {
          const uint8_t px[4] = {255, 255, 255,
                                 static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x]};
          std::memcpy(&rgba[static_cast<size_t>(y) * texture.Width() + x], px, 4);
        }
      }
      SDL_UpdateTexture(t, nullptr, rgba.data(), texture.Width() * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }

  // The same rectangles the engine draws: each image's, and each drawn glyph's quad.
  void CollectBareDrawList(engine::Node& canvas) {
    const float atlasWidth = static_cast<float>(engine::Font::AtlasTexture()->Width());
    const float atlasHeight = static_cast<float>(engine::Font::AtlasTexture()->Height());
    for (size_t i = 0; i < canvas.ChildCount(); ++i) {
      engine::Node& node = *canvas.Child(i);
      const engine::Rect r = node.WorldRect();
      // World y points up and SDL's points down, so the top edge is flipped over the canvas
      // height: an image 115 px down has y 1037 and height 128, and 1280 - 1165 gives 115 again.
      const int top = static_cast<int>(std::lround(1280 - (r.y + r.h)));
      if (node.GetComponent<engine::Image>() != nullptr) {
        imageRects.push_back({static_cast<int>(r.x), top, kImageSize, kImageSize});
        continue;
      }
      const engine::Mesh& mesh = node.GetComponent<engine::Label>()->GetMesh();
      const glm::vec3 origin = node.WorldPosition();
      // Four vertices make a quad; the first and third are opposite corners and enough to describe
      // it. A quad without width shows nothing and is left out.
      for (size_t q = 0; q + 3 < mesh.vertices.size(); q += 4) {
        const engine::Vertex& tl = mesh.vertices[q];
        const engine::Vertex& br = mesh.vertices[q + 2];
        if (br.position.x <= tl.position.x)
          continue;
        // Texture coordinates are fractions of the atlas, turned back into whole pixels here. The
        // target takes its size from the source, so the copy is never scaled.
        const SDL_Rect source{static_cast<int>(std::lround(tl.uv.x * atlasWidth)),
                              static_cast<int>(std::lround(tl.uv.y * atlasHeight)),
                              static_cast<int>(std::lround((br.uv.x - tl.uv.x) * atlasWidth)),
                              static_cast<int>(std::lround((br.uv.y - tl.uv.y) * atlasHeight))};
        const SDL_Rect target{static_cast<int>(std::lround(origin.x + tl.position.x)),
                              static_cast<int>(std::lround(1280 - (origin.y + tl.position.y))),
                              source.w, source.h};
        glyphs.emplace_back(source, target);
      }
    }
  }

  void Clear() const {
    SDL_SetRenderDrawColor(renderer, 28, 32, 48, 255);
    SDL_RenderClear(renderer);
  }
};

// Built inside whichever benchmark runs first, but before its timed loop, so the setup is not
// measured.
Frame& TheFrame() {
  static Frame frame;
  return frame;
}

void BM_EngineFrame(benchmark::State& state) {
  Frame& frame = TheFrame();
  for (auto _ : state) {
    frame.app->Step(1.0 / 60.0);
    frame.Clear();
    frame.ui->Draw(frame.renderer);
    // SDL may only queue draw calls; flushing puts the actual drawing inside the timing. The bare
    // loop does the same, or the ratio would mean nothing.
    SDL_RenderFlush(frame.renderer);
  }
}

void BM_BareSdlFrame(benchmark::State& state) {
  Frame& frame = TheFrame();
  for (auto _ : state) {
    frame.Clear();
    for (const SDL_Rect& r : frame.imageRects)
      SDL_RenderCopy(frame.renderer, frame.imageTexture, nullptr, &r);
    for (const auto& [source, target] : frame.glyphs)
      SDL_RenderCopy(frame.renderer, frame.glyphTexture, &source, &target);
    SDL_RenderFlush(frame.renderer);
  }
}

// Neither steps the app nor draws, so what is left is the cost of finding that nothing has to be
// redone.
void BM_UnchangedLayoutAndMeshes(benchmark::State& state) {
  Frame& frame = TheFrame();
  for (auto _ : state) {
    engine::LayoutPass::Run();
    benchmark::DoNotOptimize(frame.ui->PrepareFrame());
  }
}

// With an odd count the median is one of the measured values, the fifth of nine in order, not an
// average of two.
constexpr int kRepetitions = 9;
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_UnchangedLayoutAndMeshes)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

// Prints as the console does and keeps each benchmark's median CPU time.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> medians;  // nanoseconds of CPU per iteration

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Single repetitions and the other aggregates, such as the mean, are passed over.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        // The time comes in the benchmark's own unit and the multipliers are units per second: 2.5
        // ms becomes 2.5 * 1e9 / 1e3 = 2.5e6 ns. This makes millisecond and microsecond benchmarks
        // comparable.
        medians[run.run_name.function_name] =
            run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
            benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    // The base class does the printing; without this call the table would be lost.
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Set up here, what every app below starts from.
  engine::Context setup;
  engine::Context::SetCurrent(&setup);
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& m = reporter.medians;
  // A filter on the command line can leave a benchmark out, and at() would throw for a missing
  // name.
  if (m.count("BM_EngineFrame") != 0 && m.count("BM_BareSdlFrame") != 0) {
    std::printf(
        "median CPU per frame: engine %.3f ms, bare SDL %.3f ms, ratio %.3f (goal <= 1.25)\n",
        m.at("BM_EngineFrame") / 1e6, m.at("BM_BareSdlFrame") / 1e6,
        m.at("BM_EngineFrame") / m.at("BM_BareSdlFrame"));
  }
  if (m.count("BM_UnchangedLayoutAndMeshes") != 0) {
    std::printf("unchanged frame, layout and meshes: %.4f ms (goal < 0.1 ms)\n",
                m.at("BM_UnchangedLayoutAndMeshes") / 1e6);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB. It is the peak of the whole process, so it includes the bare
  // path's textures as well.
  std::printf("peak resident memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  benchmark::Shutdown();
  return 0;
}
