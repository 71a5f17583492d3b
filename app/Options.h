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
};

// Options from the command line (`--opt value` or `--opt=value`); nothing, with a message in
// `error`, for a bad one.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The --help text: every option, then the names the options accept and the default data folder.
std::string HelpText(const std::vector<std::string>& scenes,
                     const std::vector<std::string>& windowTypes,
                     const std::filesystem::path& defaultDataDir);
// The short reminder after a bad option.
extern const char* const kUsage;
