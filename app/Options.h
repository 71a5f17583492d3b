#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The host's options (not game options).
struct Options {
  bool headless = false;
  std::optional<uint32_t> seed;
  std::optional<std::string> dataDir;
  std::optional<double> dt;
  std::optional<long long> frames;
  std::optional<std::string> screenshot;
  std::optional<std::string> script;
  std::string scene = "Start";
  std::vector<std::string> open;
  bool help = false;
};

// Options from the command line; nothing, with a message in `error`, for a bad one.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
extern const char* const kUsage;
