#include "Options.h"

#include <charconv>
#include <cmath>

const char* const kUsage =
    "usage: quorvix [options]\n"
    "  --headless         run with no window and no audio device\n"
    "  --seed N           seed the random numbers\n"
    "  --data-dir DIR     keep the player's data in DIR\n"
    "  --dt SECONDS       advance time by this fixed step each frame\n"
    "  --frames N         quit after N frames\n"
    "  --screenshot FILE  write the last frame as PNG before quitting\n"
    "  --script FILE      run an automation script (- for standard input)\n"
    "  --scene NAME       start the scene NAME instead of Start\n"
    "  --open UITYPE      open a window by its type name at start\n";

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--seed") {
      const std::string* v = value();
      uint32_t seed = 0;
      if (v == nullptr)
        return std::nullopt;
      if (!ParseNumber(*v, seed)) {
        error = "--seed expects a number";
        return std::nullopt;
      }
      options.seed = seed;
    } else if (arg == "--data-dir") {
      const std::string* v = value();
      if (v == nullptr)
        return std::nullopt;
      options.dataDir = *v;
    } else if (arg == "--dt") {
      const std::string* v = value();
      double dt = 0;
      if (v == nullptr)
        return std::nullopt;
      if (!ParseNumber(*v, dt) || !std::isfinite(dt) || dt <= 0 || dt > 1) {
        error = "--dt expects seconds in (0, 1]";
        return std::nullopt;
      }
      options.dt = dt;
    } else if (arg == "--frames") {
      const std::string* v = value();
      long long frames = 0;
      if (v == nullptr)
        return std::nullopt;
      if (!ParseNumber(*v, frames) || frames < 0) {
        error = "--frames expects a count >= 0";
        return std::nullopt;
      }
      options.frames = frames;
    } else if (arg == "--screenshot" || arg == "--script" || arg == "--scene" || arg == "--open") {
      const std::string* v = value();
      if (v == nullptr)
        return std::nullopt;
      if (arg == "--screenshot")
        options.screenshot = *v;
      if (arg == "--script")
        options.script = *v;
      if (arg == "--scene")
        options.scene = *v;
      if (arg == "--open")
        options.open.push_back(*v);
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  return options;
}
