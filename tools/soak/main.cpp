// soak: a bot that plays the real start scene headless on the simulated clock for N turns, with
// random taps, and the HUD's skills and restart whenever the scene has them.
//
//   soak [--turns N] [--seed S] [--dt SECONDS] [--warmup TURNS]
//
// It reports turns per second, resident memory at start, after warm-up and at the end, and every
// error line. It fails (exit 1) on a stuck board (no group, no dollar tile and no way on), a
// board that stays busy, resident memory that grows after warm-up, or any error line.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "GameHost.h"
#include "board/BaseItem.h"
#include "board/CellItem.h"
#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/app/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/EffectComponents.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/object/Node.h"
#include "engine/object/World.h"
#include "engine/platform/Signals.h"
#include "engine/settings/Settings.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/Ui.h"
#include "screens/GamePanel.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  long long turns = 2000;
  uint32_t seed = 1;
  double dt = 1.0 / 60.0;
  long long warmup = -1;  // default: a tenth of the turns, at least 200
};

// Game time a board may stay busy before the bot calls it hung.
constexpr double kBusyLimit = 60;
// Game time for a question window to finish growing in.
constexpr double kQuestionShows = 0.3;
constexpr double kWindowCloses = 0.5;
// Actions in a row that start no turn before the bot calls the board stuck: a window left open
// over the board, or taps that stopped reaching it.
constexpr int kIdleActionLimit = 1000;
// Growth after warm-up that counts as a leak: a tenth, and at least 8 MiB.
constexpr double kGrowthShare = 0.10;
constexpr long kGrowthFloor = 8L << 20;
// Errors kept to show; all are counted.
constexpr size_t kShownErrors = 50;

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  try {
    for (int i = 1; i + 1 < argc; i += 2) {
      const std::string name = argv[i];
      const std::string value = argv[i + 1];
      if (name == "--turns")
        options.turns = std::stoll(value);
      else if (name == "--seed")
        options.seed = static_cast<uint32_t>(std::stoul(value));
      else if (name == "--dt")
        options.dt = std::stod(value);
      else if (name == "--warmup")
        options.warmup = std::stoll(value);
      else
        return std::nullopt;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (argc % 2 == 0 || options.turns < 1 || !(options.dt > 0 && options.dt <= 0.1))
    return std::nullopt;
  if (options.warmup < 0)
    options.warmup =
        std::max<long long>(std::min<long long>(200, options.turns), options.turns / 10);
  return options;
}

class Bot {
 public:
  Bot(const Options& options, engine::App& app)
      : options_(options), app_(app), random_(options.seed) {}

  // Plays until the turns are done; false, with the reason, when play cannot go on.
  bool Play(std::string& failure, long& warmResident) {
    while (turns_ < options_.turns) {
      // The game takes SIGINT and SIGTERM as a request to quit; so does the bot.
      if (engine::Signals::QuitRequested()) {
        failure = "stopped by a signal after turn " + std::to_string(turns_);
        return false;
      }
      const long long before = turns_;
      if (!WaitUntilFree(failure) || !Act(failure))
        return false;
      idleActions_ = turns_ == before ? idleActions_ + 1 : 0;
      if (idleActions_ > kIdleActionLimit) {
        failure = std::to_string(kIdleActionLimit) + " actions after turn " +
                  std::to_string(turns_) + " started no turn; open: " + OpenWindows() + "; " +
                  BoardText();
        return false;
      }
      if (turns_ >= options_.warmup && warmResident == 0)
        warmResident = ResidentBytes();
    }
    return true;
  }

  long long Turns() const { return turns_; }
  long long Taps() const { return taps_; }
  long long Restarts() const { return restarts_; }
  long long Skills() const { return skills_; }

 private:
  static GamePanel& Panel() { return *GamePanel::Instance(); }
  static BoardModel& Board() { return Panel().Board(); }

  void Step() { app_.Step(options_.dt); }

  bool WaitUntilFree(std::string& failure) {
    for (double waited = 0; Board().isTweening || Board().IsCollecting(); waited += options_.dt) {
      if (waited > kBusyLimit) {
        failure = "the board stayed busy for " + std::to_string(static_cast<int>(kBusyLimit)) +
                  " s of game time after turn " + std::to_string(turns_) + ": " + BoardText();
        return false;
      }
      Step();
    }
    return true;
  }

  // One action on a board at rest: a tap of a tile, a skill or a restart.
  bool Act(std::string& failure) {
    const std::vector<CellItem*> grouped = GroupedTiles();
    const bool dollars = HasDollars();
    engine::Node* restart = FindButton("Btn_Restart");
    if (grouped.empty() && !dollars && !Panel().IsGuideLevel()) {
      if (restart == nullptr && SkillButtons().empty()) {
        failure = "stuck after turn " + std::to_string(turns_) +
                  ": no group, no dollar tile and no skill or restart: " + BoardText();
        return false;
      }
    }
    // A tile tapped while it falls past the settings button opens the settings; a player
    // closes them again.
    if (FindWindow("SettingPanel") != nullptr) {
      engine::Input::PushKey(engine::Key::Escape);
      for (double waited = 0; waited < kWindowCloses; waited += options_.dt)
        Step();
      if (FindWindow("SettingPanel") != nullptr) {
        failure = "Escape left the settings window open after turn " + std::to_string(turns_);
        return false;
      }
      return true;
    }
    const int roll = std::uniform_int_distribution<int>(0, 99)(random_);
    if (restart != nullptr && (roll < 2 || (grouped.empty() && !dollars))) {
      Tap(*restart);
      // Restart asks first: the answer comes once the question has grown in.
      for (double waited = 0; waited < kQuestionShows; waited += options_.dt)
        Step();
      if (engine::Node* sure = FindButton("Btn_Sure"))
        Tap(*sure);
      ++restarts_;
      return true;
    }
    if (const std::vector<engine::Node*> skills = SkillButtons(); !skills.empty() && roll < 5) {
      Tap(*Pick(skills));
      ++skills_;
      // A skill that waits for a tile takes the next tile tap, and its window a choice.
      TapTile(AnyTile());
      if (const std::vector<engine::Node*> choices = ButtonsUnder("SkillReplacePanel");
          !choices.empty()) {
        Tap(*Pick(choices));
      }
      return true;
    }
    CellItem* target = nullptr;
    if (Panel().IsGuideLevel() && !dollars) {
      target = Board().GetBaseItem(GamePanel::kFingerX, GamePanel::kFingerY);
    } else if (!grouped.empty() && roll < 85) {
      target = Pick(grouped);
    } else {
      target = AnyTile();
    }
    if (target == nullptr)
      return true;
    TapTile(target);
    if (Board().isTweening || Board().IsCollecting())
      ++turns_;
    return true;
  }

  template <class T>
  T Pick(const std::vector<T>& list) {
    return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(random_)];
  }

  CellItem* AnyTile() {
    std::vector<CellItem*> tiles;
    for (const auto& item : Board().GetCellItemList())
      tiles.push_back(item.get());
    return tiles.empty() ? nullptr : Pick(tiles);
  }

  void TapTile(const CellItem* tile) {
    if (tile == nullptr)
      return;
    if (BaseItem* item = Panel().GetBaseItem(tile->x, tile->y))
      Tap(item->GetNode());
  }

  void Tap(const engine::Node& node) {
    const glm::vec2 centre = node.WorldRect().Center();
    // World rectangles have y up; taps come in the canvas's y-down points.
    const glm::vec2 point(centre.x, engine::kDesignCanvasSize.y - centre.y);
    engine::Input::Push({engine::PointerEvent::Type::Down, point});
    engine::Input::Push({engine::PointerEvent::Type::Up, point});
    ++taps_;
    Step();
  }

  // The number tiles that have an edge neighbour of the same value.
  static std::vector<CellItem*> GroupedTiles() {
    std::vector<CellItem*> grouped;
    const auto& tiles = Board().GetCellItemList();
    for (const auto& a : tiles) {
      if (a->detailType == DetailType::Dollar)
        continue;
      for (const auto& b : tiles) {
        if (a != b && a->detailType == b->detailType &&
            std::abs(a->x - b->x) + std::abs(a->y - b->y) == 1) {
          grouped.push_back(a.get());
          break;
        }
      }
    }
    return grouped;
  }

  static bool HasDollars() {
    for (const auto& item : Board().GetCellItemList()) {
      if (item->detailType == DetailType::Dollar)
        return true;
    }
    return false;
  }

  static std::string BoardText() {
    std::string rows[5];
    int kinds[5][5] = {};
    for (const auto& item : Board().GetCellItemList()) {
      if (item->x >= 0 && item->x < 5 && item->y >= 0 && item->y < 5)
        kinds[item->y][item->x] = static_cast<int>(item->detailType);
    }
    std::string text;
    for (int r = 0; r < 5; ++r) {
      text += r == 0 ? "[" : " [";
      for (int c = 0; c < 5; ++c) {
        text += c == 0 ? "" : ",";
        text += std::to_string(kinds[r][c]);
      }
      text += "]";
    }
    return text;
  }

  engine::Node* FindButton(const std::string& name) const {
    engine::Node* found = nullptr;
    WalkWorld([&](engine::Node& node) {
      if (found == nullptr && node.Name() == name && Tappable(node))
        found = &node;
    });
    return found;
  }

  std::vector<engine::Node*> SkillButtons() const {
    std::vector<engine::Node*> buttons;
    for (const char* name : {"Btn_Refresh", "Btn_Replace", "Btn_Knap"}) {
      if (engine::Node* button = FindButton(name))
        buttons.push_back(button);
    }
    return buttons;
  }

  engine::Node* FindWindow(const std::string& name) const {
    engine::Node* found = nullptr;
    WalkWorld([&](engine::Node& node) {
      if (found == nullptr && node.Name() == name && node.ActiveInHierarchy())
        found = &node;
    });
    return found;
  }

  // The names of the windows shown in front of the board.
  std::string OpenWindows() const {
    std::string names;
    WalkWorld([&](engine::Node& node) {
      const std::string& name = node.Name();
      const bool window = name.ends_with("Panel") || name.ends_with("UI");
      if (window && name != "GamePanel" && name != "MainPanel" && node.ActiveInHierarchy())
        names += (names.empty() ? "" : ", ") + name;
    });
    return names.empty() ? "none" : names;
  }

  std::vector<engine::Node*> ButtonsUnder(const std::string& windowName) const {
    std::vector<engine::Node*> buttons;
    WalkWorld([&](engine::Node& node) {
      if (node.Name() != windowName || !node.ActiveInHierarchy())
        return;
      Walk(node, [&](engine::Node& inner) {
        if (&inner != &node && Tappable(inner))
          buttons.push_back(&inner);
      });
    });
    return buttons;
  }

  static bool Tappable(const engine::Node& node) {
    const engine::Button* button = node.GetComponent<engine::Button>();
    return button != nullptr && node.ActiveInHierarchy() && button->IsTappable();
  }

  template <class Visit>
  void WalkWorld(const Visit& visit) const {
    const engine::World& world = app_.GetWorld();
    for (size_t i = 0; i < world.RootCount(); ++i)
      Walk(*world.Root(i), visit);
  }

  template <class Visit>
  static void Walk(engine::Node& node, const Visit& visit) {
    visit(node);
    for (size_t i = 0; i < node.ChildCount(); ++i)
      Walk(*node.Child(i), visit);
  }

  const Options& options_;
  engine::App& app_;
  std::mt19937 random_;
  long long turns_ = 0;
  long long taps_ = 0;
  long long restarts_ = 0;
  int idleActions_ = 0;
  long long skills_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Parse(argc, argv);
  if (!options) {
    std::fputs("usage: soak [--turns N] [--seed S] [--dt SECONDS (0..0.1)] [--warmup TURNS]\n",
               stderr);
    return 2;
  }
  // Set up here, what every app below starts from.
  engine::Context setup;
  engine::Context::SetCurrent(&setup);
  engine::Signals::Install();
  engine::Settings::SetEnvironmentPrefix(GameName().EnvironmentPrefix());
  for (const fs::path& dir :
       engine::Paths::AssetsFoldersBeside(engine::Paths::Executable(), GameName().id)) {
    if (engine::Paths::IsAssetsFolder(dir)) {
      engine::Paths::SetAssetsDir(dir);
      engine::Paths::SetGeneratedAssetsDir(dir);
      break;
    }
  }
  std::string pattern = (fs::temp_directory_path() / "quorvix-soak-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("soak");
    return 2;
  }
  engine::Paths::SetDataDir(pattern);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::Random::Seed(options->seed);

  engine::LogCapture log(false);
  std::vector<std::string> errors;
  size_t errorCount = 0;
  const auto collect = [&] {
    for (const engine::LogLine& line : log.Lines()) {
      if (line.level != engine::LogLevel::Error)
        continue;
      ++errorCount;
      if (errors.size() < kShownErrors)
        errors.push_back(line.text);
    }
    log.Clear();
  };

  std::string failure;
  long startResident = 0;
  long warmResident = 0;
  long endResident = 0;
  double seconds = 0;
  long long turns = 0, taps = 0, restarts = 0, skills = 0;
  {
    engine::App app;
    engine::Ui ui{app};
    engine::RegisterEngineComponents();
    engine::RegisterAudioComponents();
    engine::RegisterEffectComponents();
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    if (!engine::Template::LoadScene(app.GetWorld(), "Start")) {
      failure = "the start scene did not load";
    } else {
      const auto built = [] {
        return GamePanel::Instance() != nullptr &&
               !GamePanel::Instance()->Board().GetCellItemList().empty();
      };
      for (int i = 0; i < 1000 && !built(); ++i)
        app.Step(options->dt);
      if (!built())
        failure = "the board screen did not open with a board";
    }
    if (failure.empty()) {
      startResident = ResidentBytes();
      Bot bot(*options, app);
      const auto started = std::chrono::steady_clock::now();
      bot.Play(failure, warmResident);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      endResident = ResidentBytes();
      turns = bot.Turns();
      taps = bot.Taps();
      restarts = bot.Restarts();
      skills = bot.Skills();
      collect();
    }
    app.Quit();
  }
  collect();
  fs::remove_all(pattern);

  const long allowed = std::max<long>(kGrowthFloor, static_cast<long>(warmResident * kGrowthShare));
  if (failure.empty() && warmResident > 0 && endResident - warmResident > allowed) {
    failure = "resident memory grew by " + std::to_string((endResident - warmResident) >> 10) +
              " KiB after warm-up";
  }
  const std::string warm = warmResident > 0 ? std::to_string(warmResident >> 10) + " KiB after " +
                                                  std::to_string(options->warmup) + " warm-up turns"
                                            : "warm-up not reached";
  std::printf(
      "%lld turns (%lld taps, %lld skills, %lld restarts) in %.1f s: %.0f turns/s; resident "
      "memory %ld KiB at start, %s, %ld KiB at the end; %zu error lines\n",
      turns, taps, skills, restarts, seconds,
      seconds > 0 ? static_cast<double>(turns) / seconds : 0.0, startResident >> 10, warm.c_str(),
      endResident >> 10, errorCount);
  for (const std::string& error : errors)
    std::printf("  error: %s\n", error.c_str());
  if (!failure.empty())
    std::printf("FAILED: %s\n", failure.c_str());
  return failure.empty() && errorCount == 0 ? 0 : 1;
}
