#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "player/PlayerInfo.h"

namespace trials {

// The game's process with its standard input and output as pipes.
struct Child {
  pid_t pid = -1;
  int in = -1;
  int out = -1;
};

// `game --headless --seed 1 --data-dir DATA --script -`, with `env` added to the environment and
// standard error thrown away.
std::optional<Child> Start(const std::string& game, const std::filesystem::path& data,
                           const std::map<std::string, std::string>& env = {});

// Writes what fits of `text` from `sent` on (standard input may be non-blocking).
void Feed(const Child& child, const std::string& text, size_t& sent);

// A next start and quit on the folder; its exit code.
int Restart(const std::string& game, const std::filesystem::path& data);

// The profile stored in the folder's prefs.json, deciphered with `key`, or the reason it cannot
// be read; nothing stored is an empty reason with no profile. Safe on any thread.
std::optional<PlayerInfo> StoredProfile(const std::filesystem::path& data, const std::string& key,
                                        std::string& problem);

// Whether a start set a file or a profile aside in the folder.
bool SetAside(const std::filesystem::path& data);

// The bytes of `file`; empty when it cannot be read.
std::string ReadWhole(const std::filesystem::path& file);

// How many temporary files of the store are in the folder.
int TempFiles(const std::filesystem::path& data);

}  // namespace trials
