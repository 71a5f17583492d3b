#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/runner/Runner.h"

// The command line: the host's options (the game has none of its own).
struct Options {
  engine::RunOptions run;
  bool help = false;
  bool version = false;
  // Information lines reach the terminal too; warnings and errors always do.
  bool verbose = false;
};

// Options from the command line (`--opt value` or `--opt=value`); nothing, with a message in
// `error`, for a bad option or a word that is no option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The --help text: the player's options, the data folder and the exit codes, then under a heading
// of their own the developers' options with the scenes and window types they accept.
std::string HelpText(const std::vector<std::string>& scenes,
                     const std::vector<std::string>& windowTypes,
                     const std::optional<std::filesystem::path>& defaultDataDir);
// The short reminder after a bad option.
extern const char* const kUsage;
