#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/AppName.h"
#include "engine/render/Background.h"

namespace engine {

class App;
class ComponentRegistry;

// How to run: the host's options (the game has none of its own).
struct RunOptions {
  bool headless = false;
  std::optional<uint32_t> seed;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;
  // A fixed step of simulated time per frame; without it a window and an open-ended headless
  // run follow the real clock.
  std::optional<double> dt;
  std::optional<long long> frames;
  std::optional<std::filesystem::path> screenshot;
  // Headless only: the run's sound mixed by game time into this WAV file, and no audio device.
  std::optional<std::filesystem::path> audioOut;
  // The window's size in pixels; headless, the size a screenshot is taken at (the picture
  // drawn as that window would show it).
  std::optional<glm::ivec2> windowSize;
  std::optional<std::string> script;  // a file, or "-" for standard input
  std::string scene = "Start";
  std::vector<std::string> open;
};

// What the game hands the runner.
struct GameEntry {
  AppName name;
  std::function<void(ComponentRegistry&)> registerComponents;
  // Names --open accepts, and how to open one (false, with an error line, when it fails).
  std::vector<std::string> windowTypes;
  std::function<bool(std::string_view)> openWindow;
  // Under everything the game draws, and the window's bars.
  BackgroundColor background;
};

// Runs the game from start-up to exit: finds the assets, prepares and locks the data folder,
// opens the backend (a window, or headless), loads the scene and runs the one frame loop, driven
// by the real clock, by a frame count or by an automation script. Returns the exit code: 0 when
// the run ended normally, 1 when it could not start, 2 for a bad option or script line.
class Runner {
 public:
  static int Run(const RunOptions& options, const GameEntry& game);

  // The assets folder a run of `name` with these options would use, or nothing, with the
  // folders looked in named in `error`.
  static std::optional<std::filesystem::path> FindAssets(const RunOptions& options,
                                                         const AppName& name, std::string& error);
  // The scenes of an assets folder, sorted.
  static std::vector<std::string> SceneNames(const std::filesystem::path& assets);

  // The start of a scene just loaded: frames on no game time, before any is shown or counted as
  // one of --frames, until the asynchronous loads it started and the components they made have
  // run their Start (at most kStartUpFrames). So the first picture shown is the whole scene, and
  // what it costs to build (templates, atlases, glyphs) is paid before it. The frames run.
  static int StartUp(App& app);
  static constexpr int kStartUpFrames = 30;
};

}  // namespace engine
