// The frame a window shows, on the window's own path: the game's frame (logic, layout, the
// changed rectangles redrawn in the canvas picture) and the present (the picture scaled into the
// framebuffer or onto the GPU, as the window's renderer choice says). Needs a display (Xvfb);
// bench/run starts one. Prints CPU time per frame (this thread: every thread of the process when
// the GPU path draws through a software OpenGL shows in bench/window) for:
//   bench_window_frame           the start scene: turns, the achievements window, first frames
//   bench_window_frame Demo      the widget demo, and the floor: its picture redrawn whole and
//                                shown whole through plain SDL calls every frame
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SDL.h"
#include "SDL_ttf.h"

#include "GameHost.h"
#include "board/CellItem.h"
#include "data/DESEncrypt.h"
#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/app/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/WindowBackend.h"
#include "engine/effects/EffectComponents.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/runner/Runner.h"
#include "engine/store/Store.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"
#include "player/DataMgr.h"
#include "screens/GamePanel.h"
#include "ui/UIMgr.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Figures {
  double median = 0;
  double p99 = 0;
  double mean = 0;
};

Figures Summarise(std::vector<double> ms) {
  if (ms.empty())
    return {};
  double sum = 0;
  for (double m : ms)
    sum += m;
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)],
          sum / static_cast<double>(ms.size())};
}

void Print(const char* what, const Figures& f, int shown) {
  std::printf("%-62s median %7.3f ms  p99 %7.3f ms  mean %7.3f ms  (%d frames shown)\n", what,
              f.median, f.p99, f.mean, shown);
}

// The window and the game on it, run frame by frame as the runner runs them.
class Window {
 public:
  // `prepare` runs on the app before the scene loads.
  explicit Window(const char* scene, const std::function<void()>& prepare = {}) {
    std::string error;
    backend_ = engine::WindowBackend::Open("bench", std::nullopt, error);
    if (!backend_) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return;
    }
    backend_->SetDrawFunction([this](engine::Picture& picture) { ui_.Draw(picture); });
    ui_.ShowFrames();
    engine::RegisterEngineComponents();
    engine::RegisterAudioComponents();
    engine::RegisterEffectComponents();
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    if (prepare)
      prepare();
    loaded_ = engine::Template::LoadScene(app_.GetWorld(), scene);
    std::printf("window path: %s\n", backend_->Path().c_str());
    // As the runner starts a scene: what it loads is built before the first frame is shown.
    const double start = ThreadSeconds();
    const int frames = engine::Runner::StartUp(app_);
    std::printf("start-up before the first picture: %d frames, %.1f ms\n", frames,
                (ThreadSeconds() - start) * 1e3);
  }
  ~Window() {
    if (backend_)
      backend_->SetDrawFunction(nullptr);
    app_.Quit();
  }
  bool Ready() const { return backend_ && loaded_; }
  // Frames that showed something since the last call.
  int TakeShown() { return std::exchange(shown_, 0); }

  // One frame; its CPU time in ms.
  double Frame() {
    const double start = ThreadSeconds();
    backend_->PollEvents();
    app_.Step(kStep);
    shown_ += backend_->Present(ui_.TakeFrameChanged()) ? 1 : 0;
    return (ThreadSeconds() - start) * 1e3;
  }
  std::vector<double> Frames(int n) {
    std::vector<double> ms;
    for (int i = 0; i < n; ++i)
      ms.push_back(Frame());
    return ms;
  }

 private:
  engine::App app_;
  engine::Ui ui_{app_};
  std::unique_ptr<engine::WindowBackend> backend_;
  bool loaded_ = false;
  int shown_ = 0;
};

// A tap on the first tile that has a group, when the board is free, or a new board when none
// has.
void TapAGroup() {
  GamePanel* panel = GamePanel::Instance();
  if (panel == nullptr || panel->Board().isTweening)
    return;
  for (BaseItem* item : panel->GetCellItemList()) {
    if (!panel->Board().GetLinkItem(*item->Cell()).empty()) {
      item->GetNode().GetComponent<engine::Button>()->Click();
      return;
    }
  }
  panel->Board().ClearCellItems();
  DataMgr::Instance().playerInfo.itemInfos.clear();
  panel->ShowCells();
}

PlayerInfo Level3() {
  const int kinds[5][5] = {{64, 4, 8, 4, 16},
                           {4, 128, 16, 8, 16},
                           {128, 32, 256, 16, 8},
                           {2, 512, 16, 32, 64},
                           {2, 2, 2, 2, 2}};
  PlayerInfo profile;
  profile.currLevel = 3;
  profile.loginDay = 1;
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 5; ++r)
      profile.itemInfos.emplace_back(static_cast<DetailType>(kinds[r][c]), c, r);
  }
  return profile;
}

int RunStart() {
  Window window("Start", [] {
    engine::Store::Main().Set(DataMgr::playerInfoKey, *DESEncrypt::Encrypt(Level3().ToJson()));
  });
  if (!window.Ready())
    return 1;
  std::vector<double> first{window.Frame()};
  const GamePanel* board = GamePanel::Instance();
  std::printf("first picture shown holds the board: %s\n",
              window.TakeShown() == 1 && board != nullptr && !board->GetCellItemList().empty()
                  ? "yes"
                  : "no");
  for (double ms : window.Frames(2))
    first.push_back(ms);
  std::printf("first frames (logic + present): %.1f, %.1f, %.1f ms\n", first[0], first[1],
              first[2]);
  window.Frames(180);

  // The 6-tile group of the bottom row and the tile above its end.
  GamePanel::Instance()->GetBaseItem(0, 4)->GetNode().GetComponent<engine::Button>()->Click();
  std::vector<double> turn;
  while (turn.size() < 600 && (turn.empty() || GamePanel::Instance()->Board().isTweening))
    turn.push_back(window.Frame());
  const Figures t = Summarise(turn);
  std::printf("%-62s %5.1f %% of a core over %zu frames at 60 Hz\n",
              "one turn of a 6-tile group, average CPU", t.mean * 60 / 10, turn.size());
  window.Frames(60);

  window.TakeShown();
  std::vector<double> turns;
  for (int i = 0; i < 600; ++i) {
    if (i % 30 == 0)
      TapAGroup();
    turns.push_back(window.Frame());
  }
  Print("board with the HUD during turns (a tap every 0.5 s), frame CPU", Summarise(turns),
        window.TakeShown());
  window.Frames(120);

  UIMgr::Instance().Open(UIType::AchivePanel);
  std::vector<double> opening = window.Frames(30);
  std::printf("achievements window opening: longest frame %.1f ms\n",
              *std::max_element(opening.begin(), opening.end()));
  window.Frames(60);
  std::vector<double> scrolling;
  UIBase* achievements = UIMgr::Instance().GetUIBase(UIType::AchivePanel);
  engine::Node* list =
      achievements != nullptr ? achievements->GetNode().Find("DoingBg/DoingMask") : nullptr;
  auto* scroll = list != nullptr ? list->GetComponent<engine::ScrollView>() : nullptr;
  if (scroll == nullptr) {
    std::fprintf(stderr, "no list in the achievements window\n");
    return 1;
  }
  // Down the list and back, as a finger drags it, two seconds each way.
  for (int i = 0; i < 240; ++i) {
    const float along = static_cast<float>(i < 120 ? i : 240 - i) / 120.0f;
    scroll->SetNormalizedPosition({0.0f, 1.0f - along});
    scrolling.push_back(window.Frame());
  }
  Print("achievements window open while its list scrolls, frame CPU", Summarise(scrolling),
        window.TakeShown());
  window.Frames(180);
  window.TakeShown();
  const Figures still = Summarise(window.Frames(300));
  Print("achievements window open, nothing moving, frame CPU", still, window.TakeShown());
  return 0;
}

// The floor for the Demo scene: its picture (background, panel, star, 45 particles, four lines
// of text, button, slider) drawn whole every frame with the cheapest SDL calls (opaque fills,
// unscaled copies, blended particles) into a 720 x 1280 window's framebuffer, shown whole.
Figures DemoFloor(int frames) {
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 720, 1280, 0);
  SDL_Surface* screen = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  SDL_Renderer* renderer = screen != nullptr ? SDL_CreateSoftwareRenderer(screen) : nullptr;
  if (renderer == nullptr || TTF_Init() != 0)
    return {};
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 32);
  std::vector<SDL_Texture*> lines;
  for (const char* text : {"Quorvix Demo", "Hello, world!", "Tap me", "Drag the slider"}) {
    SDL_Surface* line =
        font != nullptr ? TTF_RenderUTF8_Blended(font, text, {255, 255, 255, 255}) : nullptr;
    if (line != nullptr) {
      lines.push_back(SDL_CreateTextureFromSurface(renderer, line));
      SDL_FreeSurface(line);
    }
  }
  SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 192, 192, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(dot, nullptr, SDL_MapRGBA(dot->format, 255, 200, 40, 200));
  SDL_Texture* star = SDL_CreateTextureFromSurface(renderer, dot);
  SDL_SetTextureBlendMode(star, SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(dot);
  std::vector<double> ms;
  for (int frame = 0; frame < frames; ++frame) {
    const double start = ThreadSeconds();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 28, 32, 48, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 58, 66, 96, 255);
    const SDL_Rect panel{40, 140, 640, 990}, button{200, 710, 320, 96}, track{120, 920, 480, 40};
    SDL_RenderFillRect(renderer, &panel);
    SDL_SetRenderDrawColor(renderer, 50, 130, 250, 255);
    SDL_RenderFillRect(renderer, &button);
    SDL_SetRenderDrawColor(renderer, 80, 200, 120, 255);
    SDL_RenderFillRect(renderer, &track);
    const SDL_Rect starAt{264, 250, 192, 192};
    SDL_RenderCopy(renderer, star, nullptr, &starAt);
    for (int i = 0; i < 45; ++i) {
      const SDL_Rect particle{300 + (i * 37 + frame * 3) % 120, 280 + (i * 53 + frame * 5) % 130,
                              12, 12};
      SDL_RenderCopy(renderer, star, nullptr, &particle);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      int w = 0, h = 0;
      SDL_QueryTexture(lines[i], nullptr, nullptr, &w, &h);
      const SDL_Rect at{360 - w / 2, 190 + static_cast<int>(i) * 230, w, h};
      SDL_RenderCopy(renderer, lines[i], nullptr, &at);
    }
    SDL_RenderFlush(renderer);
    SDL_UpdateWindowSurface(window);
    ms.push_back((ThreadSeconds() - start) * 1e3);
  }
  for (SDL_Texture* line : lines)
    SDL_DestroyTexture(line);
  SDL_DestroyTexture(star);
  if (font != nullptr)
    TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return Summarise(ms);
}

int RunDemo() {
  Figures demo;
  {
    Window window("Demo");
    if (!window.Ready())
      return 1;
    window.Frames(60);
    window.TakeShown();
    demo = Summarise(window.Frames(600));
    Print("Demo scene, frame CPU", demo, window.TakeShown());
  }
  const Figures floor = DemoFloor(600);
  Print("the floor: the Demo's picture drawn and shown whole, plain SDL, 720 x 1280", floor, 600);
  if (floor.median > 0)
    std::printf("Demo scene / the floor: %.2fx (medians)\n", demo.median / floor.median);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Set up here, what every app below starts from.
  engine::Context setup;
  engine::Context::SetCurrent(&setup);
  const std::string scene = argc > 1 ? argv[1] : "Start";
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::string error;
  const std::optional<std::filesystem::path> assets =
      engine::Runner::FindAssets(engine::RunOptions{}, GameName(), error);
  if (!assets) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  engine::Paths::SetAssetsDir(*assets);
  engine::Paths::SetGeneratedAssetsDir(*assets);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("quorvix-bench-" + std::to_string(getpid()));
  engine::Paths::SetDataDir(data);
  engine::Random::Seed(3);
  const int code = scene == "Demo" ? RunDemo() : RunStart();
  std::filesystem::remove_all(data);
  return code;
}
