/*
 * Turns the argument words into an Options value and builds the text for --help. ParseOptions
 * walks the words from left to right, gives each its long name and looks it up in two tables:
 * names that carry a value go through TakeValue, plain flags set a bool. The first failure ends
 * the walk with its message in `error`, and the one check that concerns two options waits until
 * the walk is over. HelpText joins the fixed text blocks below with lists that the caller found at
 * run time.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

const char* const kUsage = "usage: quorvix [options]; quorvix --help lists them\n";

namespace {

// The help is kept in three blocks because HelpText puts the data folder between this one and the
// exit codes.
const char* const kPlayerOptions =
    "usage: quorvix [options]\n"
    "Plays Quorvix in a window.\n"
    "\n"
    "options:\n"
    "  --data-dir DIR      keep the player's data in DIR\n"
    "  -v, --verbose       print information lines too (warnings and errors always print)\n"
    "  --version           print the version\n"
    "  -h, --help          print this help\n";

const char* const kExitCodes =
    "\n"
    "exit codes:\n"
    "  0  a normal end\n"
    "  1  the game cannot start (no display, no assets, a data folder that cannot be written\n"
    "     or is in use), a script command failed, or the last save failed\n"
    "  2  a bad option or script line\n";

const char* const kDeveloperOptions =
    "\n"
    "for developers:\n"
    "  --headless          run with no window and no audio device\n"
    "  --seed N            seed the random numbers\n"
    "  --assets DIR        read the game's assets from DIR (also $QUORVIX_ASSETS)\n"
    "  --dt SECONDS        advance time by this fixed step each frame\n"
    "  --frames N          quit after N frames\n"
    "  --screenshot FILE   write the last frame as PNG before quitting\n"
    "  --audio-out FILE    with --headless: write the sound a player would hear over the run's\n"
    "                      game time to FILE as WAV (32-bit float stereo, 44.1 kHz)\n"
    "  --script FILE       run an automation script (- for standard input)\n"
    "  --scene NAME        start the scene NAME instead of Start\n"
    "  --open UITYPE       open a window by its type name at start\n"
    "  --window-size WxH   open the window at W x H pixels; headless, take screenshots as that\n"
    "                      window shows the game\n";

// Succeeds only if the number takes up the whole text: "12x", " 12", "+12" and an empty string all
// fail, as does a value too large for T. For an unsigned T a minus sign fails too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string List(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "(none found)" : text;
}

// Reads one option's value into `options`; empty when it fits, else the message.
std::string TakeValue(const std::string& name, const std::string& v, Options& options) {
  engine::RunOptions& run = options.run;
  // Numbers are read into a local and stored only after their range check, so a refused value
  // leaves `options` as it was. A repeated option replaces the earlier value, except --open, which
  // adds to a list.
  if (name == "--seed") {
    uint32_t seed = 0;
    if (!ParseNumber(v, seed))
      return "--seed expects a number";
    run.seed = seed;
  } else if (name == "--dt") {
    double dt = 0;
    // from_chars accepts "inf" and "nan" for a double. NaN would slip past both comparisons, since
    // each is false for it, so isfinite has to reject it.
    if (!ParseNumber(v, dt) || !std::isfinite(dt) || dt <= 0 || dt > 1)
      return "--dt expects seconds in (0, 1]";
    run.dt = dt;
  } else if (name == "--frames") {
    long long frames = 0;
    if (!ParseNumber(v, frames) || frames < 0)
      return "--frames expects a count >= 0";
    run.frames = frames;
  } else if (name == "--data-dir") {
    run.dataDir = v;
  } else if (name == "--assets") {
    run.assetsDir = v;
  } else if (name == "--screenshot") {
    run.screenshot = v;
  } else if (name == "--audio-out") {
    run.audioOut = v;
  } else if (name == "--script") {
    run.script = v;
  } else if (name == "--scene") {
    run.scene = v;
  } else if (name == "--open") {
    run.open.push_back(v);
  } else if (name == "--window-size") {
    const size_t x = v.find('x');
    int w = 0, h = 0;
    // The missing-x test must come first, because npos + 1 wraps to 0 below. "729x1296" splits
    // into 729 and 1296; "729x12x9" fails because its second part "12x9" is not wholly a number.
    if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
        !ParseNumber(v.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
      return "--window-size expects WIDTHxHEIGHT in pixels, each 1 to 16384 (as 729x1296)";
    run.windowSize = glm::ivec2(w, h);
  }
  return {};
}

// Each name here needs its own branch in TakeValue, which returns no message for a name it does
// not know: the value would be dropped without an error. Likewise each name in kFlags needs its
// line in ParseOptions.
const std::vector<std::string> kValued = {"--seed",   "--dt",         "--frames",     "--data-dir",
                                          "--assets", "--screenshot", "--audio-out",  "--script",
                                          "--scene",  "--open",       "--window-size"};
const std::vector<std::string> kFlags = {"--headless", "--verbose", "--version", "--help"};

bool Among(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The long name of a one-letter flag, or the argument itself.
std::string LongName(const std::string& arg) {
  // Only the exact words match, so joined letters such as "-vh" come back unchanged and end as an
  // unknown option.
  if (arg == "-h")
    return "--help";
  if (arg == "-v")
    return "--verbose";
  return arg;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty() || arg[0] != '-') {
      error = "unexpected \"" + arg + "\": quorvix takes options only, each starting with -";
      return std::nullopt;
    }
    // Only words that begin with "--" are split, at their first =, so "--data-dir=a=b" gives the
    // value "a=b", while "-v=1" stays whole and is reported as unknown. With npos the substr below
    // takes the entire word.
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = LongName(arg.substr(0, equals));
    if (Among(kValued, name)) {
      if (equals == std::string::npos && i + 1 >= args.size()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      // Without an = the next word is taken whatever it looks like, and the loop skips it. This is
      // what lets "--script -" name standard input.
      const std::string value = equals != std::string::npos ? arg.substr(equals + 1) : args[++i];
      if (error = TakeValue(name, value, options); !error.empty())
        return std::nullopt;
    } else if (Among(kFlags, name)) {
      if (equals != std::string::npos) {
        error = name + " takes no value";
        return std::nullopt;
      }
      // Or-ing keeps flags set by earlier words: in "--headless --verbose" the second word
      // compares false here and must not clear the first.
      options.run.headless |= name == "--headless";
      options.verbose |= name == "--verbose";
      options.version |= name == "--version";
      options.help |= name == "--help";
    } else {
      std::vector<std::string> all = kFlags;
      all.insert(all.end(), kValued.begin(), kValued.end());
      error = "unknown option " + arg + "; the options are: " + List(all);
      return std::nullopt;
    }
  }
  // Tested after the loop so that --headless may stand before or after --audio-out.
  if (options.run.audioOut && !options.run.headless) {
    error = "--audio-out needs --headless: a window plays its sound on the device";
    return std::nullopt;
  }
  return options;
}

std::string HelpText(const std::vector<std::string>& scenes,
                     const std::vector<std::string>& windowTypes,
                     const std::optional<std::filesystem::path>& defaultDataDir) {
  const std::string folder =
      defaultDataDir ? defaultDataDir->string() + " unless --data-dir names another"
                     : "none found (no absolute XDG_DATA_HOME or HOME, and no home in the password "
                       "database); name one with --data-dir";
  // The first operand must be a std::string, since two plain character pointers cannot be added.
  return std::string(kPlayerOptions) + "\ndata folder: " + folder +
         "\n  (the progress in prefs.json; quorvix.lock while a copy of the game runs on it)\n" +
         kExitCodes + kDeveloperOptions + "  scenes (--scene): " + List(scenes) +
         "\n  window types (--open): " + List(windowTypes) + "\n";
}
