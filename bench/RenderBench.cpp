// Frame cost on SDL's software renderer at 720 x 1280: the engine draws a scene, and the same
// picture is drawn by hand with the cheapest SDL calls (copies and fills at whole pixels, no
// blending where nothing is transparent, tints baked into their own textures). Both run
// interleaved, frame by frame, in one process, so a busy machine slows both alike; the table
// gives median and p99 CPU per frame, the ratio of the medians, and the engine's first frame
// (glyphs drawn, textures uploaded).
//   bench_render [FRAMES]
// Scenes: a scaling series (30 / 300 / 3000 sprites: static, moving, tinted, scaled, rotated)
// and a game-like frame (board plate, 25 tinted tiles with numbers, 20 labels, 10 coins,
// 45 particles).
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "engine/ui/Ui.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// CPU time of the whole process, all threads together, so time spent asleep or waiting for other
// programs does not count. Only the difference of two readings has a meaning.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A rounded square with a soft edge: blending has real work at its border only.
std::shared_ptr<engine::Texture> MakeRounded(int size, glm::vec3 rgb, float radius) {
  std::shared_ptr<engine::Texture> texture = engine::Texture::Create(size, size);
  SDL_Surface* s = texture->Surface();
  const float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance from the pixel's centre to the rounded outline, negative inside. For size 64 and
      // radius 14, the corner pixel gives p = (13.5, 13.5) and d = 19.1 - 14 = 5.1, so its alpha
      // is 0; the pixel halfway down the left side gives d = -0.5 and stays opaque. A radius of
      // half the size makes a disc.
      const glm::vec2 p = glm::abs(glm::vec2(x + 0.5f, y + 0.5f) - half) - (half - radius);
      const float d = glm::length(glm::max(p, 0.0f)) - radius;
      // Rows are found through the pitch, since a surface may pad them beyond four bytes a pixel.
      auto* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      px[0] = static_cast<uint8_t>(rgb.r * 255);
      px[1] = static_cast<uint8_t>(rgb.g * 255);
      px[2] = static_cast<uint8_t>(rgb.b * 255);
      px[3] = static_cast<uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255);
    }
  }
  // The pixels were written straight into the surface, so the texture is told once they are
  // complete.
  texture->MarkChanged();
  return texture;
}

// What one scene holds, in draw order; the engine and the hand-drawn frame are both made from it.
struct Piece {
  enum class Kind { Fill, Sprite, Text } kind = Kind::Sprite;
  SDL_Rect rect{};  // top-left origin, whole pixels
  glm::vec4 color{1.0f};
  // In degrees, and passed on unchanged by both sides.
  float angle = 0;
  // Grows the piece about the centre of its rect on both sides. The scenes here give it to sprites
  // only.
  float scale = 1;
  bool moving = false;
  int texture = 0;  // index into the scene's textures
  std::string text;
  int fontSize = 24;
};

Piece Fill(SDL_Rect rect, glm::vec4 color) {
  Piece p;
  p.kind = Piece::Kind::Fill;
  p.rect = rect;
  p.color = color;
  return p;
}

Piece SpritePiece(SDL_Rect rect, int texture, glm::vec4 color = glm::vec4(1.0f), float angle = 0,
                  bool moving = false) {
  Piece p;
  p.rect = rect;
  p.texture = texture;
  p.color = color;
  p.angle = angle;
  p.moving = moving;
  return p;
}

Piece Text(SDL_Rect rect, std::string text, int fontSize, glm::vec4 color) {
  Piece p;
  p.kind = Piece::Kind::Text;
  p.rect = rect;
  p.text = std::move(text);
  p.fontSize = fontSize;
  p.color = color;
  return p;
}

struct Scene {
  std::string name;
  std::vector<std::shared_ptr<engine::Texture>> textures;
  std::vector<Piece> pieces;
};

// The mode is matched by its text; "static" matches none of the tests and leaves the sprites
// plain. All of them use the one texture, so the series varies the number of sprites and not the
// pictures.
Scene ScalingScene(int count, const std::string& mode) {
  Scene scene{std::to_string(count) + " " + mode, {MakeRounded(64, {0.4f, 0.7f, 0.9f}, 14)}, {}};
  scene.pieces.push_back(Fill({0, 0, kWidth, kHeight}, {0.11f, 0.13f, 0.19f, 1}));
  for (int i = 0; i < count; ++i) {
    // Spreads the sprites without random numbers, so that each run draws the same picture. The
    // remainders keep an unscaled sprite on the screen: x is at most 655, and 655 + 64 = 719. The
    // pair of remainders repeats only after 49856 steps, so no two of the 3000 sprites share a
    // place.
    Piece p = SpritePiece({(i * 37) % (kWidth - 64), (i * 53) % (kHeight - 64), 64, 64}, 0);
    p.moving = mode == "moving";
    if (mode == "tinted")
      p.color = {1.0f, 0.6f, 0.5f, 1.0f};
    if (mode == "scaled")
      p.scale = 1.25f;
    if (mode == "rotated")
      p.angle = 30;
    scene.pieces.push_back(p);
  }
  return scene;
}

Scene GameLikeScene() {
  // The order matters, as pieces refer to textures by index: 0 is the tile, 1 the coin, 2 the
  // particle and 3 the board plate.
  Scene scene{"game-like frame",
              {MakeRounded(120, {1, 1, 1}, 14), MakeRounded(48, {1.0f, 0.8f, 0.2f}, 24),
               MakeRounded(12, {1, 1, 1}, 6), MakeRounded(672, {0.23f, 0.27f, 0.41f}, 24)},
              {}};
  auto& pieces = scene.pieces;
  pieces.push_back(Fill({0, 0, kWidth, kHeight}, {0.11f, 0.13f, 0.19f, 1}));
  pieces.push_back(SpritePiece({24, 300, 672, 672}, 3));
  const glm::vec4 palette[] = {{0.99f, 0.94f, 0.73f, 1}, {0.82f, 0.92f, 0.69f, 1},
                               {0.60f, 0.90f, 0.74f, 1}, {0.38f, 0.85f, 0.84f, 1},
                               {0.33f, 0.76f, 0.93f, 1}, {0.46f, 0.65f, 0.97f, 1}};
  for (int i = 0; i < 25; ++i) {
    // Tiles of 120 with gaps of 12, set 12 inside the plate at (24, 300). The last column ends at
    // 36 + 4 * 132 + 120 = 684, 12 short of the plate's right edge at 696.
    const SDL_Rect r{36 + (i % 5) * 132, 312 + (i / 5) * 132, 120, 120};
    pieces.push_back(SpritePiece(r, 0, palette[i % 6]));
    // Runs from 2 to 2048 and starts again at the twelfth tile, so the texts have one to four
    // digits.
    pieces.push_back(Text(r, std::to_string(2 << (i % 11)), 46, {0.2f, 0.2f, 0.25f, 1}));
  }
  for (int i = 0; i < 20; ++i) {
    const SDL_Rect r{20 + (i % 4) * 175, 30 + (i / 4) * 50, 170, 40};
    pieces.push_back(
        Text(r, i % 2 == 0 ? "Score " + std::to_string(123456 + i) : "Lv." + std::to_string(i), 26,
             glm::vec4(1.0f)));
  }
  // Coin 0 has angle 0, so by hand it is a plain copy, while the other nine need the rotating
  // call.
  for (int i = 0; i < 10; ++i)
    pieces.push_back(SpritePiece({100 + i * 50, 1000 + (i % 3) * 40, 48, 48}, 1, glm::vec4(1.0f),
                                 static_cast<float>(i * 36), true));
  // With an alpha of 0.8 these blend over their whole area, not just at the edge.
  for (int i = 0; i < 45; ++i)
    pieces.push_back(SpritePiece({200 + (i * 29) % 320, 500 + (i * 41) % 300, 12, 12}, 2,
                                 {1.0f, 0.9f, 0.5f, 0.8f}, 0, true));
  return scene;
}

// The engine's side: one canvas of widgets made from the pieces.
struct EngineFrame {
  std::unique_ptr<engine::App> app;
  std::unique_ptr<engine::Ui> ui;
  std::vector<std::shared_ptr<const engine::Sprite>> sprites;
  std::vector<engine::Node*> moving;
  int tick = 0;

  explicit EngineFrame(const Scene& scene) {
    app = std::make_unique<engine::App>();
    ui = std::make_unique<engine::Ui>(*app);
    for (const auto& texture : scene.textures) {
      engine::Sprite sprite;
      sprite.texture = texture;
      sprite.size = {texture->Width(), texture->Height()};
      sprites.push_back(std::make_shared<const engine::Sprite>(sprite));
    }
    engine::Node* canvas = app->GetWorld().CreateRoot("Canvas");
    canvas->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    canvas->AddComponent<engine::Canvas>();
    for (const Piece& p : scene.pieces) {
      engine::Node* node = canvas->CreateChild("Piece");
      // Anchored to the canvas's top-left corner and placed by its centre, with y pointing up,
      // hence the minus sign. The plate at (24, 300), 672 on a side, gets its centre at (360,
      // -636).
      node->SetRect({{0, 1},
                     {0, 1},
                     {0.5f, 0.5f},
                     {p.rect.w, p.rect.h},
                     {p.rect.x + p.rect.w * 0.5f, -(p.rect.y + p.rect.h * 0.5f)}});
      if (p.angle != 0)
        node->SetLocalEulerAngles({0, 0, p.angle});
      if (p.scale != 1)
        node->SetLocalScale({p.scale, p.scale, 1});
      if (p.kind == Piece::Kind::Text) {
        auto* label = node->AddComponent<engine::Label>();
        label->SetFontSize(p.fontSize);
        label->SetBold(true);
        label->SetColor(p.color);
        label->SetAlignment(engine::TextAnchor::MiddleCenter);
        label->SetText(p.text);
        continue;
      }
      // A fill is an image with no sprite set, only its colour. Texts have left the loop body by
      // now, so they never join `moving`.
      auto* image = node->AddComponent<engine::Image>();
      if (p.kind == Piece::Kind::Sprite)
        image->SetSprite(sprites[static_cast<size_t>(p.texture)]);
      image->SetColor(p.color);
      if (p.moving)
        moving.push_back(node);
    }
  }

  void Draw(SDL_Renderer* renderer) {
    ++tick;
    for (size_t i = 0; i < moving.size(); ++i) {
      glm::vec3 at = moving[i]->LocalPosition();
      // The sign flips with each tick, so a node swings between two places and never drifts;
      // neighbours in the list go opposite ways. These moves make the engine handle changed
      // positions in every frame.
      at.x += (tick + static_cast<int>(i)) % 2 == 0 ? 1.5f : -1.5f;
      moving[i]->SetLocalPosition(at);
    }
    app->Step(1.0 / 60.0);
    ui->Draw(renderer);
    // SDL queues draw commands. Flushing here makes the drawing happen inside this side's timed
    // span; otherwise the work could be charged to the hand-drawn side that follows.
    SDL_RenderFlush(renderer);
  }
};

// The hand-drawn side: the same pieces with the cheapest calls SDL offers for each.
struct HandFrame {
  // One SDL call prepared in advance. A null texture means a fill, which uses only `target` and
  // `fill`; otherwise `source`, `target` and `angle` apply.
  struct Call {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    SDL_Rect target{};
    double angle = 0;
    SDL_Color fill{};
    bool moving = false;
  };
  SDL_Renderer* renderer = nullptr;
  // Holds each texture that Baked makes, glyph textures included; `calls` and `glyphTextures` only
  // borrow them. The destructor frees them, so the renderer must outlive this object, as it does
  // in Run.
  std::vector<SDL_Texture*> owned;
  std::vector<Call> calls;
  std::map<uint32_t, SDL_Texture*> glyphTextures;
  int tick = 0;

  HandFrame(const Scene& scene, SDL_Renderer* r) : renderer(r) {
    for (const Piece& p : scene.pieces) {
      if (p.kind == Piece::Kind::Fill) {
        Call call;
        // Fills are taken as opaque: the alpha is fixed at 255 and Draw turns blending off for
        // them. A see-through fill would look different on the engine's side.
        call.fill = {static_cast<uint8_t>(p.color.r * 255), static_cast<uint8_t>(p.color.g * 255),
                     static_cast<uint8_t>(p.color.b * 255), 255};
        call.target = p.rect;
        calls.push_back(call);
      } else if (p.kind == Piece::Kind::Sprite) {
        Call call;
        // Baked anew for each sprite, even when texture and tint repeat, so 3000 sprites hold 3000
        // textures. This happens in the constructor, outside the timed spans.
        call.texture = Baked(*scene.textures[static_cast<size_t>(p.texture)], p.color);
        // The source takes its size from the piece, so an unscaled rect must be as large as its
        // texture, as in both scenes.
        call.source = {0, 0, p.rect.w, p.rect.h};
        const int w = static_cast<int>(std::lround(p.rect.w * p.scale));
        const int h = static_cast<int>(std::lround(p.rect.h * p.scale));
        // Half the growth goes to each side, so the centre stays put: 64 at scale 1.25 becomes 80
        // and starts (64 - 80) / 2 = -8 pixels earlier.
        call.target = {p.rect.x + (p.rect.w - w) / 2, p.rect.y + (p.rect.h - h) / 2, w, h};
        call.angle = p.angle;
        call.moving = p.moving;
        calls.push_back(call);
      } else {
        AddText(p);
      }
    }
  }

  ~HandFrame() {
    for (SDL_Texture* t : owned)
      SDL_DestroyTexture(t);
  }

  // A copy of the texture with its tint multiplied in, so drawing it is a plain copy.
  SDL_Texture* Baked(const engine::Texture& source, glm::vec4 tint) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, source.Width(), source.Height(), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    const SDL_Surface* from = source.Surface();
    for (int y = 0; y < s->h; ++y) {
      const auto* in = static_cast<const uint8_t*>(from->pixels) + y * from->pitch;
      auto* out = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < s->w; ++x) {
        for (int c = 0; c < 4; ++c) {
          // Alpha-only pixels (glyphs) are white with that alpha.
          const uint8_t value = source.AlphaOnly() ? (c == 3 ? in[x] : 255) : in[x * 4 + c];
          out[x * 4 + c] = static_cast<uint8_t>(value * tint[c]);
        }
      }
    }
    // The texture gets its own copy of the pixels, so the surface can go at once.
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    owned.push_back(t);
    return t;
  }

  // The glyph atlas with the text colour baked in, one texture per colour.
  SDL_Texture* GlyphTexture(const engine::Texture& atlas, glm::vec4 color) {
    // Packs the colour into one number: (0.2, 0.2, 0.25) gives 51, 51 and 63, or 0x33333F. Alpha
    // is left out, so colours that differ only in alpha would share a texture; the text colours
    // used here are all opaque.
    const uint32_t key = static_cast<uint32_t>(color.r * 255) << 16 |
                         static_cast<uint32_t>(color.g * 255) << 8 |
                         static_cast<uint32_t>(color.b * 255);
    if (auto it = glyphTextures.find(key); it != glyphTextures.end())
      return it->second;
    // A snapshot of the atlas at this moment. Glyphs rasterised later would be missing from it, so
    // each glyph of the scene must be in the atlas before the first text of that colour is added.
    SDL_Texture* glyphs = Baked(atlas, color);
    glyphTextures.emplace(key, glyphs);
    return glyphs;
  }

  // Each glyph of the text as a copy out of a texture of its own run of glyphs.
  void AddText(const Piece& p) {
    engine::Font* font = engine::Font::Get(p.fontSize, true);
    if (font == nullptr)
      return;
    // A first pass adds up the advances, because the text's width must be known before its left
    // end can be centred. Each byte counts as one character, which holds for the plain ASCII texts
    // of these scenes.
    float pen = 0;
    for (char c : p.text)
      pen += font->GetGlyph(static_cast<char32_t>(c)).advance;
    float x = p.rect.x + (p.rect.w - pen) * 0.5f;
    // Centres letters taken to be 0.7 of the ascent tall. With an ascent of 40 in a rect 120 high,
    // the baseline lies at (120 + 28) / 2 = 74, and the letters span 46 to 74 around the middle at
    // 60.
    const float baseline = p.rect.y + (p.rect.h + font->Ascent() * 0.7f) * 0.5f;
    const engine::Texture& atlas = *engine::Font::AtlasTexture();
    SDL_Texture* glyphs = GlyphTexture(atlas, p.color);
    for (char c : p.text) {
      const engine::Glyph& g = font->GetGlyph(static_cast<char32_t>(c));
      // A glyph with nothing to draw adds no call but still moves the pen.
      if (g.drawn) {
        Call call;
        call.texture = glyphs;
        // The glyph's place is stored as a fraction of the atlas, so it is multiplied back into
        // pixels.
        call.source = {static_cast<int>(g.uv.x * atlas.Width()),
                       static_cast<int>(g.uv.y * atlas.Height()), static_cast<int>(g.size.x),
                       static_cast<int>(g.size.y)};
        call.target = {static_cast<int>(x + g.bearing.x), static_cast<int>(baseline - g.bearing.y),
                       call.source.w, call.source.h};
        calls.push_back(call);
      }
      x += g.advance;
    }
  }

  void Draw() {
    ++tick;
    for (size_t i = 0; i < calls.size(); ++i) {
      Call& call = calls[i];
      // Back and forth as in EngineFrame, but by two whole pixels, as targets here are integers.
      if (call.moving)
        call.target.x += (tick + static_cast<int>(i)) % 2 == 0 ? 2 : -2;
      if (call.texture == nullptr) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, call.fill.r, call.fill.g, call.fill.b, 255);
        SDL_RenderFillRect(renderer, &call.target);
      } else if (call.angle != 0) {
        SDL_RenderCopyEx(renderer, call.texture, &call.source, &call.target, call.angle, nullptr,
                         SDL_FLIP_NONE);
      } else {
        SDL_RenderCopy(renderer, call.texture, &call.source, &call.target);
      }
    }
    // Ends the queued work inside this side's timed span, as the engine's side does.
    SDL_RenderFlush(renderer);
  }
};

struct Figures {
  double median = 0;
  double p99 = 0;
};

// Takes a copy because it sorts, and needs at least one value. For 120 frames the median is the
// value at index 60 and p99 the one at 118; for 30 frames p99 is simply the largest.
Figures Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

void Run(const Scene& scene, SDL_Renderer* renderer, int frames) {
  // Built before the clock starts, so the first-frame figure leaves out the making of the widgets.
  EngineFrame engineFrame(scene);
  // The engine's first frame rasterises the glyphs that the hand-drawn frame copies.
  const double firstStart = CpuSeconds();
  engineFrame.Draw(renderer);
  const double firstMs = (CpuSeconds() - firstStart) * 1e3;
  HandFrame handFrame(scene, renderer);
  std::vector<double> engineMs, handMs;
  // Five extra rounds run and are thrown away, so exactly `frames` samples remain for each side.
  for (int i = 0; i < frames + 5; ++i) {
    double start = CpuSeconds();
    engineFrame.Draw(renderer);
    const double engineTime = CpuSeconds() - start;
    start = CpuSeconds();
    handFrame.Draw();
    const double handTime = CpuSeconds() - start;
    if (i < 5)
      continue;  // warm-up: first uploads and glyphs
    engineMs.push_back(engineTime * 1e3);
    handMs.push_back(handTime * 1e3);
  }
  const Figures e = Summarise(engineMs);
  const Figures h = Summarise(handMs);
  // A ratio above 1 means that the engine's median frame costs more than the hand-drawn one.
  std::printf("%-22s %9.3f %9.3f %9.3f %9.3f %7.2f %9.3f\n", scene.name.c_str(), e.median, e.p99,
              h.median, h.p99, e.median / h.median, firstMs);
}

}  // namespace

int main(int argc, char** argv) {
  // Set up here, what every app below starts from.
  engine::Context setup;
  engine::Context::SetCurrent(&setup);
  // Text that is no number reads as 0 and so becomes 10. The floor also leaves two samples when
  // the largest scenes run only a quarter of the frames.
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 120;
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  // Draws into the surface in memory, with no window; the renderer is therefore destroyed before
  // the surface at the end.
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::printf("CPU ms per frame, software renderer %d x %d, %d frames interleaved\n", kWidth,
              kHeight, frames);
  std::printf("%-22s %9s %9s %9s %9s %7s %9s\n", "scene", "engine", "p99", "by hand", "p99",
              "ratio", "first");
  Run(GameLikeScene(), renderer, frames);
  for (int count : {30, 300, 3000}) {
    for (const char* mode : {"static", "moving", "tinted", "scaled", "rotated"})
      Run(ScalingScene(count, mode), renderer, count >= 3000 ? frames / 4 : frames);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  SDL_Quit();
  return 0;
}
