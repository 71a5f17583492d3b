// A full game frame headless at 720 x 1280: the real start scene on a normal level with a turn
// always playing, a coin flight always in the air, the HUD following every score change and the
// achievements window open over it all. Prints the median and p99 CPU time per frame with
// software rendering and without rendering, and the peak resident memory of the process.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SDL.h"

#include "GameHost.h"
#include "board/CellItem.h"
#include "data/DESEncrypt.h"
#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/app/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/EffectComponents.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/object/World.h"
#include "engine/render/Font.h"
#include "engine/runner/Runner.h"
#include "engine/store/Store.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/Ui.h"
#include "player/DataMgr.h"
#include "screens/GamePanel.h"
#include "screens/RewardShowUI.h"
#include "ui/UIMgr.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kFrames = 600;
// A coin flight lasts 1.7 s; one starts this often so one is always in the air.
constexpr int kFlightEvery = 60;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Starts the next turn when the board is free: a tap on the first tile that has a group, or a
// new board when none has.
void KeepATurnPlaying(GamePanel& panel) {
  BoardModel& board = panel.Board();
  if (board.isTweening)
    return;
  for (BaseItem* item : panel.GetCellItemList()) {
    if (!board.GetLinkItem(*item->Cell()).empty()) {
      item->GetNode().GetComponent<engine::Button>()->Click();
      return;
    }
  }
  board.ClearCellItems();
  DataMgr::Instance().playerInfo.itemInfos.clear();
  panel.ShowCells();
}

struct Figures {
  double median = 0;
  double p99 = 0;
};

Figures Measure(engine::App& app, engine::Ui& ui, SDL_Renderer* renderer) {
  std::vector<double> samples;
  samples.reserve(kFrames);
  GamePanel& panel = *GamePanel::Instance();
  for (int frame = 0; frame < kFrames; ++frame) {
    const double start = ThreadSeconds();
    KeepATurnPlaying(panel);
    if (frame % kFlightEvery == 0) {
      RewardShowUI::Instance()->showFlyReward(RewardType::Gold, 10,
                                              panel.GetNode().WorldPosition());
    }
    app.Step(kStep);
    if (renderer != nullptr)
      ui.Draw(renderer);
    samples.push_back(ThreadSeconds() - start);
  }
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2] * 1e3, samples[samples.size() * 99 / 100] * 1e3};
}

}  // namespace

int main() {
  // Set up here, what every app below starts from.
  engine::Context setup;
  engine::Context::SetCurrent(&setup);
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  SDL_Init(SDL_INIT_VIDEO);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::string error;
  const std::optional<std::filesystem::path> assets =
      engine::Runner::FindAssets(engine::RunOptions{}, GameName(), error);
  if (!assets) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  engine::Paths::SetAssetsDir(*assets);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("quorvix-bench-" + std::to_string(getpid()));
  engine::Paths::SetDataDir(data);
  engine::Random::Seed(3);

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  Figures drawn;
  Figures bare;
  size_t glyphBytes = 0;
  {
    engine::App app;
    engine::Ui ui(app);
    // A player past the guide, so turns fall and refill (the store is the app's).
    PlayerInfo profile;
    profile.currLevel = 3;
    engine::Store::Main().Set(DataMgr::playerInfoKey, *DESEncrypt::Encrypt(profile.ToJson()));
    engine::RegisterEngineComponents();
    engine::RegisterAudioComponents();
    engine::RegisterEffectComponents();
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    if (!engine::Template::LoadScene(app.GetWorld(), "Start"))
      return 1;
    for (int i = 0; i < 120; ++i) {
      if (i == 60)
        UIMgr::Instance().Open(UIType::AchivePanel);
      app.Step(kStep);
      ui.Draw(renderer);
    }
    if (GamePanel::Instance() == nullptr || !UIMgr::Instance().IsOpen(UIType::MainPanel) ||
        !UIMgr::Instance().IsOpen(UIType::AchivePanel))
      return 1;
    drawn = Measure(app, ui, renderer);
    bare = Measure(app, ui, nullptr);
    // The glyph pages are the app's: read before it ends.
    glyphBytes = engine::Font::AtlasBytes();
    app.Quit();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("game frame, software rendering: median %.3f ms, p99 %.3f ms (%d frames)\n",
              drawn.median, drawn.p99, kFrames);
  std::printf("game frame, no rendering:       median %.3f ms, p99 %.3f ms (%d frames)\n",
              bare.median, bare.p99, kFrames);
  std::printf("peak resident memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  // Each glyph page is a byte a pixel here and four in its uploaded copy.
  std::printf("glyph pages: %.2f MiB with their uploaded copies\n",
              static_cast<double>(glyphBytes) * 5 / (1024.0 * 1024.0));
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  SDL_Quit();
  std::filesystem::remove_all(data);
  return 0;
}
