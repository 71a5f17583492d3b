/*
 * Turns a program id into an environment variable prefix: "my-game" gives "MY_GAME_".
 */
#include "engine/platform/AppName.h"

#include <cctype>

namespace engine {

std::string AppName::EnvironmentPrefix() const {
  return EnvironmentWord(id) + "_";
}

std::string EnvironmentWord(std::string_view text) {
  std::string word;
  for (char c : text) {
    // isalnum and toupper are undefined for negative char values.
    const auto u = static_cast<unsigned char>(c);
    word.push_back(std::isalnum(u) != 0 ? static_cast<char>(std::toupper(u)) : '_');
  }
  return word;
}

}  // namespace engine
