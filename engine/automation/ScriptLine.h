#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace engine {

// One line of an automation script, read but not run.
struct ScriptLine {
  enum class Command {
    None,
    Wait,
    Frames,
    Tap,
    Wheel,
    Key,
    Text,
    Dump,
    Screenshot,
    Pause,
    Resume,
    Quit
  };

  // Numbers beyond these are a mistake in the script, not a request to run for days.
  static constexpr double kMaxWaitSeconds = 3600;
  static constexpr long long kMaxFrames = 1000000;
  static constexpr double kMaxCoordinate = 100000;
  static constexpr double kMaxNotches = 1000;
  // How much of a bad line an error shows.
  static constexpr size_t kShownBytes = 80;
  // No command needs more; a reader stops at one byte past it, so a line without end is refused
  // as soon as that much of it has arrived.
  static constexpr size_t kMaxLineBytes = 1u << 20;

  // None for a blank line or a comment.
  Command command = Command::None;
  double seconds = 0;
  long long frames = 0;
  glm::vec2 at{0.0f, 0.0f};
  // What `wheel` turns: notches, + away from the user (up a list).
  float notches = 0;
  Key key = Key::Enter;
  // What `text` types, and the letter or digit a `key` types (its command is then Text).
  std::string text;
  std::string file;

  // The line read; nothing, with the reason in `error`, for a malformed one (longer than
  // kMaxLineBytes, an unknown command, wrong arguments, a number that is no number or out of
  // range).
  static std::optional<ScriptLine> Parse(std::string_view line, std::string& error);
  // The line as an error shows it: quoted, control bytes and quotes escaped, cut to kShownBytes.
  static std::string Shown(std::string_view line);
};

}  // namespace engine
