// quorvix: plays the game in a window, or headless under automation.
#include <cstdio>
#include <string>
#include <vector>

#include "GameHost.h"
#include "Options.h"
#include "engine/app/AppFacts.h"
#include "engine/app/Paths.h"
#include "engine/log/Log.h"
#include "engine/runner/Runner.h"

namespace {

// The two functions are handed over uncalled, for the runner to use.
engine::GameEntry Game() {
  return {GameName(), RegisterGameComponents, WindowTypeNames(), OpenWindowByTypeName,
          GameBackground()};
}

void PrintHelp(const Options& options) {
  std::string error;
  const auto assets = engine::Runner::FindAssets(options.run, GameName(), error);
  // Help still prints without assets: the scene list is then empty and shows as "(none found)",
  // while the reason goes to stderr, apart from the help on stdout.
  const std::vector<std::string> scenes =
      assets ? engine::Runner::SceneNames(*assets) : std::vector<std::string>{};
  std::fputs(
      HelpText(scenes, WindowTypeNames(), engine::Paths::DefaultDataDir(GameName().id)).c_str(),
      stdout);
  if (!assets)
    std::fprintf(stderr, "quorvix: %s\n", error.c_str());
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
  // Set before the help and the run, so that both log at the chosen level.
  engine::Log::SetConsoleLevel(options->verbose ? engine::LogLevel::Info
                                                : engine::LogLevel::Warning);
  // Help comes before version, so giving both prints only the help. Either one ends with 0 before
  // any game starts.
  if (options->help) {
    PrintHelp(*options);
    return 0;
  }
  if (options->version) {
    std::printf("quorvix %s\n", engine::AppFacts::Version().c_str());
    return 0;
  }
  return engine::Runner::Run(options->run, Game());
}
