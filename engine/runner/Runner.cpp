#include "engine/runner/Runner.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/app/Context.h"
#include "engine/app/Paths.h"
#include "engine/app/Random.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OfflineMix.h"
#include "engine/automation/Script.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/WindowBackend.h"
#include "engine/effects/EffectComponents.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Folder.h"
#include "engine/platform/InstanceSocket.h"
#include "engine/platform/Signals.h"
#include "engine/settings/Settings.h"
#include "engine/store/Store.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Template.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDefaultStep = 1.0 / 60.0;
// The longest a wait goes without looking at the quit signals (a window's wait does not end on
// one by itself) and at a second start asking for the window.
constexpr double kSignalCheck = 0.25;
// How long a second start waits for the running copy to answer (a frame that loads may be long).
constexpr std::chrono::milliseconds kAnswerWait{2000};

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "(none)" : text;
}

// One run: the backend, the app on it and the frame loop shared by every way of driving it.
class Session {
 public:
  Session(const RunOptions& options, std::unique_ptr<Backend> backend)
      : options_(options), backend_(std::move(backend)), ui_(app_) {
    backend_->SetDrawFunction([this](Picture& picture) { ui_.Draw(picture); });
    if (!backend_->IsHeadless())
      ui_.ShowFrames();
  }
  ~Session() {
    backend_->SetDrawFunction(nullptr);
    if (!backend_->IsHeadless())
      Log::Info("frames presented: " + std::to_string(presented_));
  }

  App& GetApp() { return app_; }
  // Each frame's step mixes that much sound into `offline` first (none: a device plays it).
  void SetOfflineMix(OfflineMix* offline) { offline_ = offline; }

  // One frame: what the backend reported, then the app's frame, then the picture.
  void Frame(double delta) {
    for (const BackendEvent& event : backend_->PollEvents())
      Deliver(event);
    if (Signals::QuitRequested())
      app_.Quit();
    if (app_.QuitRequested())
      return;
    // The sound up to this frame's time, before the sounds this frame starts.
    if (offline_ != nullptr)
      offline_->Advance(delta);
    app_.Step(delta);
    if (app_.Fullscreen() != fullscreen_) {
      fullscreen_ = app_.Fullscreen();
      backend_->SetFullscreen(fullscreen_);
    }
    presented_ += backend_->Present(ui_.TakeFrameChanged()) ? 1 : 0;
    AnswerLaterStarts();
  }

  // Where later starts on the same data folder ask for this window.
  void Answer(std::unique_ptr<InstanceSocket> instance) { instance_ = std::move(instance); }

  // Frames until quit or the frame count: on the real clock (a window, an open-ended headless
  // run) with the idle rule, or as fast as they come with a fixed step.
  int Loop() {
    const bool realTime = !backend_->IsHeadless() || !options_.frames;
    const double period =
        options_.dt.value_or(backend_->IsHeadless() ? kDefaultStep : backend_->FramePeriod());
    Clock::time_point last = Clock::now();
    for (long long frame = 0; !app_.QuitRequested(); ++frame) {
      if (options_.frames && frame >= *options_.frames)
        break;
      if (!realTime) {
        Frame(period);
        continue;
      }
      const Clock::time_point start = Clock::now();
      // Time spent waiting for work counts in full (game time goes on while idle); the rest is
      // a frame's own time, capped so a stall does not fast-forward play.
      const double busy = std::max(0.0, Seconds(start - last) - slept_);
      const double measured = std::min(busy, App::kMaxRealDelta) + slept_;
      slept_ = 0;
      last = start;
      Frame(options_.dt.value_or(measured));
      WaitForWork(start, period);
    }
    return 0;
  }

  int RunScript(const std::string& source) {
    Script::Host host{
        app_, [this](double dt) { Frame(dt); },
        [this](const std::filesystem::path& file) { return backend_->SaveScreenshot(file); },
        options_.dt.value_or(kDefaultStep), std::cout};
    if (source == "-")
      return Script::RunStandardInput(host);
    std::ifstream in(source);
    if (!in) {
      Log::Error("cannot read script " + source);
      return 2;
    }
    return Script::Run(in, source, host);
  }

  bool SaveScreenshot(const std::filesystem::path& file) { return backend_->SaveScreenshot(file); }

  // One frame of the time since the last (a page's frame callback: the browser does the waiting,
  // and the time a hidden page was stopped counts in full, as a sleep does).
  void ClockFrame() {
    const Clock::time_point now = Clock::now();
    const double delta = started_ ? Seconds(now - last_) : backend_->FramePeriod();
    started_ = true;
    last_ = now;
    Frame(options_.dt.value_or(delta));
  }

  // One script line between frames; what it prints goes to `out`. The codes of Script::Run.
  int RunLine(const std::string& line, std::ostream& out) {
    Script::Host host{
        app_, [this](double dt) { Frame(dt); },
        [this](const std::filesystem::path& file) { return backend_->SaveScreenshot(file); },
        options_.dt.value_or(kDefaultStep), out};
    return Script::RunLine(line, "automation", ++lines_, host);
  }

 private:
  void Deliver(const BackendEvent& event) {
    switch (event.type) {
      case BackendEvent::Type::Quit:
        app_.Quit();
        break;
      case BackendEvent::Type::Pause:
        app_.SetPaused(true);
        break;
      case BackendEvent::Type::Resume:
        app_.SetPaused(false);
        break;
      case BackendEvent::Type::Pointer:
        Input::Push(event.pointer);
        break;
      case BackendEvent::Type::Key:
        Input::PushKey(event.key);
        break;
      case BackendEvent::Type::Text:
        Input::PushText(event.text);
        break;
    }
  }

  void AnswerLaterStarts() {
    if (instance_)
      instance_->Poll([this] { return backend_->Raise(); });
  }

  // The idle rule: at most one frame a period, and while nothing animates, a sleep until
  // input, a quit signal or the time the app next needs a frame.
  void WaitForWork(Clock::time_point frameStart, double period) {
    const Clock::time_point begin = Clock::now();
    const double idle = app_.IdleWait();
    if (const double rest = period - Seconds(begin - frameStart); rest > 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    while (!Signals::QuitRequested() && !app_.QuitRequested()) {
      const double left = idle - Seconds(Clock::now() - begin);
      if (left <= 0 || backend_->WaitForEvents(std::min(left, kSignalCheck)))
        break;
      // An idle game still answers a second start, within one check.
      AnswerLaterStarts();
    }
    slept_ += Seconds(Clock::now() - begin);
  }

  const RunOptions& options_;
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<InstanceSocket> instance_;
  App app_;
  Ui ui_;
  OfflineMix* offline_ = nullptr;
  double slept_ = 0;         // waited since the last frame began
  Clock::time_point last_;   // when the last clock frame began
  bool started_ = false;     // whether a clock frame ran
  int lines_ = 0;            // script lines run one at a time
  bool fullscreen_ = false;  // what the backend was last told
  long long presented_ = 0;
};

// Whether a copy already running on `dir` brought its window to the front when asked. Makes
// nothing on disk.
bool RaiseRunningCopy(const std::filesystem::path& dir, const AppName& name) {
  std::string why;
  const std::optional<Folder> folder = Folder::Open(dir, why);
  if (!folder ||
      InstanceSocket::AskToRaise(*folder, name.id, kAnswerWait) != InstanceSocket::Answer::Raised) {
    return false;
  }
  Log::Warning(name.title + " is already running on the data folder " + dir.string() +
               "; its window is brought to the front");
  return true;
}

// A run's state from the start of its frames: the data folder's lock and the offline mix outlive
// the session.
struct Running {
  Running(const RunOptions& runOptions, std::unique_ptr<DataLock> dataLock,
          std::unique_ptr<OfflineMix> offlineMix, std::unique_ptr<Backend> backend)
      : options(runOptions),
        lock(std::move(dataLock)),
        offline(std::move(offlineMix)),
        session(options, std::move(backend)) {}
  // Where the run was set up; the app started from it. Ends last.
  std::unique_ptr<Context> setup;
  const RunOptions options;
  std::unique_ptr<DataLock> lock;
  std::unique_ptr<OfflineMix> offline;
  Session session;
};

#ifdef __EMSCRIPTEN__
// A run in a page: the browser's frame callback drives it, one frame a call, and the page's
// automation runs script lines on it between frames (engine_run_line).
class BrowserLoop {
 public:
  static bool Drives(const RunOptions& options) {
    return !options.headless && !options.script && !options.frames;
  }

  static void Start(std::unique_ptr<Running> run) {
    running_ = run.release();
    emscripten_set_main_loop_arg(&Step, running_, 0, 0);
    EM_ASM({
      if (Module.engineStarted)
        Module.engineStarted();
    });
  }

  static Running* Current() { return running_; }

  // Input, a resize or the page's automation: frames again (the page calls it on each event).
  static void Wake() {
    if (running_ != nullptr && asleep_) {
      asleep_ = false;
      emscripten_resume_main_loop();
    }
  }

 private:
  // The idle rule in a page: while nothing animates, no frame callbacks at all until input
  // wakes the loop or the app's next timed work is due.
  static void Step(void* arg) {
    auto* run = static_cast<Running*>(arg);
    run->session.ClockFrame();
    if (run->session.GetApp().QuitRequested()) {
      emscripten_cancel_main_loop();
      running_ = nullptr;
      delete run;
      return;
    }
    const double idle = run->session.GetApp().IdleWait();
    if (idle > kDefaultStep) {
      asleep_ = true;
      emscripten_pause_main_loop();
      if (idle < App::kNever)
        emscripten_async_call([](void*) { Wake(); }, nullptr, static_cast<int>(idle * 1000));
    }
  }

  // Process-wide as the page's one frame loop is: its callbacks from the page reach the run here.
  static inline bool asleep_ = false;
  static inline Running* running_ = nullptr;
};
#else
class BrowserLoop {
 public:
  static bool Drives(const RunOptions&) { return false; }
  static void Start(std::unique_ptr<Running>) {}
};
#endif

std::unique_ptr<Backend> OpenBackend(const RunOptions& options, const AppName& name,
                                     std::string& error) {
  if (options.headless)
    return HeadlessBackend::Open(options.windowSize, error);
  return WindowBackend::Open(name.title, options.windowSize, error);
}

}  // namespace

#ifdef __EMSCRIPTEN__
// For the page's input listeners.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_wake() {
  BrowserLoop::Wake();
}

// For the page's automation: the line's exit code as the first character, then what it
// printed. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_run_line(const char* line) {
  // Process-wide as the page's automation is: what the last call printed, read by the page.
  static std::string result;
  BrowserLoop::Wake();
  Running* run = BrowserLoop::Current();
  if (run == nullptr) {
    result = "1the game is not running";
    return result.c_str();
  }
  std::ostringstream out;
  const int code = run->session.RunLine(line, out);
  result = std::to_string(code) + out.str();
  return result.c_str();
}
#endif
int Runner::StartUp(App& app) {
  int frames = 0;
  while (frames < kStartUpFrames && !app.QuitRequested() &&
         (Assets::PendingCount() > 0 || app.GetWorld().HasUnstartedComponents())) {
    app.Step(0);
    ++frames;
  }
  return frames;
}

std::optional<std::filesystem::path> Runner::FindAssets(const RunOptions& options,
                                                        const AppName& name, std::string& error) {
  const std::string variable = name.EnvironmentPrefix() + "ASSETS";
  std::vector<std::filesystem::path> tried;
  if (options.assetsDir) {
    tried.push_back(*options.assetsDir);
  } else if (const char* env = std::getenv(variable.c_str()); env != nullptr && *env != '\0') {
    tried.emplace_back(env);
  } else {
    tried = Paths::AssetsFoldersBeside(Paths::Executable(), name.id);
  }
  for (const std::filesystem::path& dir : tried) {
    if (Paths::IsAssetsFolder(dir))
      return dir;
  }
  std::vector<std::string> names;
  for (const std::filesystem::path& dir : tried)
    names.push_back(dir.string());
  error = "cannot find the game's assets (settings.json and Scenes/); looked in: " + Joined(names) +
          ". Name the folder with --assets DIR or " + variable + ".";
  return std::nullopt;
}

std::vector<std::string> Runner::SceneNames(const std::filesystem::path& assets) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(assets / "Scenes", ec)) {
    if (entry.path().extension() == ".json")
      names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

int Runner::Run(const RunOptions& options, const GameEntry& game) {
  // The folders, settings prefix and seed are set on a context of the run's own, which the app
  // starts from; the caller's comes back when the run ends here.
  struct Outer {
    Context* context = Context::Current();
    bool keep = true;
    ~Outer() {
      if (keep)
        Context::SetCurrent(context);
    }
  } outer;
  auto setup = std::make_unique<Context>();
  Context::SetCurrent(setup.get());
  std::string error;
  const std::optional<std::filesystem::path> assets = FindAssets(options, game.name, error);
  if (!assets) {
    Log::Error(error);
    return 1;
  }
  Paths::SetAssetsDir(*assets);
  Paths::SetGeneratedAssetsDir(*assets);
  Settings::SetEnvironmentPrefix(game.name.EnvironmentPrefix());
  if (const std::vector<std::string> scenes = SceneNames(*assets);
      std::find(scenes.begin(), scenes.end(), options.scene) == scenes.end()) {
    Log::Error("no scene \"" + options.scene + "\"; the scenes are: " + Joined(scenes));
    return 2;
  }
  for (const std::string& type : options.open) {
    if (std::find(game.windowTypes.begin(), game.windowTypes.end(), type) ==
        game.windowTypes.end()) {
      Log::Error("--open: no window type \"" + type +
                 "\"; the types are: " + Joined(game.windowTypes));
      return 2;
    }
  }

  const std::optional<std::filesystem::path> dataDir =
      options.dataDir ? options.dataDir : Paths::DefaultDataDir(game.name.id);
  if (!dataDir) {
    Log::Error(
        "no folder for the player's data: neither XDG_DATA_HOME nor HOME nor the user's entry in "
        "the password database names an absolute folder; pass --data-dir DIR");
    return 1;
  }
  Paths::SetDataDir(*dataDir);
  if (!options.headless && RaiseRunningCopy(*dataDir, game.name))
    return 0;

  Random::Seed(options.seed.value_or(
      static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())));
  Signals::Install();
  // Before anything is made on disk: without a display the start goes no further.
  std::unique_ptr<Backend> backend = OpenBackend(options, game.name, error);
  if (!backend) {
    Log::Error(error);
    return 1;
  }
  bool inUse = false;
  std::unique_ptr<DataLock> lock = DataLock::Acquire(Paths::DataDir(), game.name.id, error, &inUse);
  if (!lock) {
    Log::Error(error);
    // A start from the desktop's menu has no terminal to read.
    backend->ShowMessage(game.name.title,
                         inUse ? game.name.title + " is already running.\n\n" + error : error);
    return 1;
  }
  Store::RemoveStaleTemporaryFiles(Paths::DataDir());
  std::unique_ptr<InstanceSocket> instance =
      InstanceSocket::Listen(lock->GetFolder(), game.name.id, error);
  if (!instance)
    Log::Info("a second start cannot reach this one: " + error);
  backend->Show();

  // Held on the heap: in the browser the run goes on after this function returns.
  auto run = std::make_unique<Running>(options, std::move(lock), nullptr, std::move(backend));
  // Opened once the app is current: it mixes that app's sounds.
  if (options.audioOut) {
    run->offline = OfflineMix::Open(*options.audioOut, error);
    if (!run->offline) {
      Log::Error(error);
      return 1;
    }
  }
  Session& session = run->session;
  SetBackground(session.GetApp().GetContext(), game.background);
  session.SetOfflineMix(run->offline.get());
  session.Answer(std::move(instance));
  // Every save first makes sure the folder is still this run's alone. The store ends with the
  // app, before the lock.
  Store::Main().SetCheckBeforeFlush(
      [held = run->lock.get()](std::string& why) { return held->Confirm(why); });
  RegisterEngineComponents();
  game.registerComponents(ComponentRegistry::Instance());
  RegisterAudioComponents();
  RegisterEffectComponents();
  if (!Template::LoadScene(session.GetApp().GetWorld(), options.scene))
    return 1;
  for (const std::string& type : options.open) {
    if (!game.openWindow(type))
      return 1;
  }
  StartUp(session.GetApp());
  if (BrowserLoop::Drives(options)) {
    // The run goes on after this returns, its app's context current.
    run->setup = std::move(setup);
    outer.keep = false;
    BrowserLoop::Start(std::move(run));
    return 0;
  }
  int code = options.script ? session.RunScript(*options.script) : session.Loop();
  if (code == 0 && options.screenshot && !session.SaveScreenshot(*options.screenshot))
    code = 1;
  if (run->offline && !run->offline->Finish(error)) {
    Log::Error(error);
    code = code == 0 ? 1 : code;
  }
  // A run recorded to a file keeps the sounds it started to their end.
  if (AudioDevice::IsRecording())
    AudioDevice::Drain(2.0);
  session.GetApp().Quit();
  // A failure the game reported (a start-up window missing, the last save lost) ends it non-zero.
  if (code == 0 && !session.GetApp().Failure().empty())
    code = 1;
  return code;
}

}  // namespace engine
