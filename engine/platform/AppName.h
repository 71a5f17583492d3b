#pragma once

#include <string>
#include <string_view>

namespace engine {

// The names of the program the engine runs. The program hands them down; the engine has none of
// its own.
struct AppName {
  // Lower case, for folders and files: the data folder, share/<id>/assets, <id>.lock.
  std::string id;
  // For the window.
  std::string title;

  // "<ID>_": the prefix of the environment variables that name the assets or override settings.
  std::string EnvironmentPrefix() const;
};

// `text` as a word of an environment variable's name: upper-cased, every other character than a
// letter or digit turned into '_'.
std::string EnvironmentWord(std::string_view text);

}  // namespace engine
