// quorvix: plays the game in a window, or headless under automation.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "SDL.h"

#include "GameHost.h"
#include "Options.h"
#include "engine/app/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/Script.h"
#include "engine/effects/EffectComponents.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/platform/Display.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Signals.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Template.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/Ui.h"

namespace {

// How long a window whose frame did not change waits for an event before the next frame.
constexpr double kIdleWait = 1.0 / 60.0;

int RunWindowed(engine::App& app, engine::Display& display, const Options& options) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  for (long long frame = 0; !app.QuitRequested(); ++frame) {
    if (options.frames && frame >= *options.frames)
      break;
    display.PumpEvents(app);
    if (engine::Signals::QuitRequested())
      app.Quit();
    if (app.QuitRequested())
      break;
    const Clock::time_point now = Clock::now();
    const double real = std::chrono::duration<double>(now - last).count();
    last = now;
    app.Step(options.dt.value_or(std::min(real, engine::App::kMaxRealDelta)));
    // An unchanged frame is not drawn again; wait for input instead of spinning.
    if (!display.Present())
      display.WaitForEvents(kIdleWait);
  }
  return 0;
}

int RunHeadless(engine::App& app, const Options& options) {
  const double dt = options.dt.value_or(1.0 / 60.0);
  // Without a frame count, headless play runs in real time until a signal stops it.
  const bool paced = !options.frames;
  for (long long frame = 0; !app.QuitRequested(); ++frame) {
    if (options.frames && frame >= *options.frames)
      break;
    if (engine::Signals::QuitRequested()) {
      app.Quit();
      break;
    }
    app.Step(dt);
    if (paced)
      std::this_thread::sleep_for(std::chrono::duration<double>(dt));
  }
  return 0;
}

int RunScript(engine::App& app, engine::Display& display, const Options& options) {
  engine::Script::Host host{app, display, options.dt.value_or(1.0 / 60.0), std::cout};
  if (*options.script == "-")
    return engine::Script::RunStandardInput(host);
  std::ifstream in(*options.script);
  if (!in) {
    std::fprintf(stderr, "cannot read script %s\n", options.script->c_str());
    return 2;
  }
  return engine::Script::Run(in, *options.script, host);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<Options> options =
      ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "quorvix: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options->headless) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  if (options->dataDir)
    engine::Paths::SetDataDir(*options->dataDir);
  engine::Random::Seed(options->seed.value_or(
      static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())));
  engine::Signals::Install();
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "quorvix: %s\n", SDL_GetError());
    return 1;
  }

  std::unique_ptr<engine::Display> display =
      options->headless ? engine::Display::OpenHeadless() : engine::Display::OpenWindow("Quorvix");
  if (!display)
    return 1;

  int code = 0;
  {
    engine::App app;
    engine::Ui ui(app, display.get());
    engine::RegisterEngineComponents();
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    engine::RegisterAudioComponents();
    engine::RegisterEffectComponents();
    if (!engine::Template::LoadScene(app.GetWorld(), options->scene))
      return 1;
    for (const std::string& type : options->open) {
      if (!OpenWindowByTypeName(type))
        return 1;
    }
    if (options->script) {
      code = RunScript(app, *display, *options);
    } else if (display->IsHeadless()) {
      code = RunHeadless(app, *options);
    } else {
      code = RunWindowed(app, *display, *options);
    }
    if (code == 0 && options->screenshot && !display->SaveScreenshot(*options->screenshot)) {
      code = 1;
    }
    app.Quit();
  }
  display.reset();
  SDL_Quit();
  return code;
}
