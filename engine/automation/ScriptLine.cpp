/*
 * Turns one line of script text into a ScriptLine value without running it, and renders a line for
 * error messages. Parse checks the length, splits the text into words, picks a branch by the first
 * word, and fills only the fields that command uses, leaving the rest at their defaults. The
 * number helpers convert and range-check in one step, so a malformed value and one out of range
 * give the same message. The words are views into the caller's text, and whatever the result keeps
 * is copied into its own strings. No state is held between calls.
 */
#include "engine/automation/ScriptLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The text is cut at the first '#', even inside a word, so "tap 10 20#x" gives "tap", "10" and
// "20". Carriage return counts as a space, so lines ending in CRLF split the same way. The views
// are valid only as long as the text behind `line`.
std::vector<std::string_view> Words(std::string_view line) {
  line = line.substr(0, line.find('#'));
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    const size_t begin = line.find_first_not_of(" \t\r\v\f", at);
    if (begin == std::string_view::npos)
      break;
    const size_t end = line.find_first_of(" \t\r\v\f", begin);
    words.push_back(line.substr(begin, end - begin));
    at = end == std::string_view::npos ? line.size() : end;
  }
  return words;
}

// The whole word must be consumed: "1.5x" stops at the x and is refused. from_chars also reads
// "inf" and "nan", and NaN would pass both range comparisons, hence the isfinite test. Both bounds
// are inclusive.
std::optional<double> Number(std::string_view word, double least, double most) {
  double value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value) ||
      value < least || value > most) {
    return std::nullopt;
  }
  return value;
}

// Whole numbers only: "2.5" stops at the point and is refused, and a value too large for long long
// comes back as an error code.
std::optional<long long> Count(std::string_view word, long long most) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < 0 || value > most)
    return std::nullopt;
  return value;
}

// Key names of the `key` command.
std::optional<Key> KeyNamed(std::string_view name) {
  static const std::pair<std::string_view, Key> kKeys[] = {
      {"Left", Key::Left},       {"Right", Key::Right},         {"Up", Key::Up},
      {"Down", Key::Down},       {"Enter", Key::Enter},         {"Space", Key::Space},
      {"Escape", Key::Escape},   {"Backspace", Key::Backspace}, {"Tab", Key::Tab},
      {"BackTab", Key::BackTab}, {"F11", Key::Fullscreen}};
  for (const auto& [known, key] : kKeys) {
    if (name == known)
      return key;
  }
  return std::nullopt;
}

// Tests a single byte, so a character of several UTF-8 bytes is refused. The cast matters because
// isalnum is undefined for negative char values.
bool IsLetterOrDigit(std::string_view name) {
  return name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])) != 0;
}

// What follows the command word and one space, as written ('#' included).
std::string_view RestOfLine(std::string_view line, std::string_view command) {
  // The command is the line's first word with only blanks before it, so the first match is the
  // command itself. For "text  a#b" the result is " a#b": one space is dropped, the second is
  // kept.
  const size_t start = line.find(command) + command.size();
  return start < line.size() ? line.substr(start + 1) : std::string_view();
}

}  // namespace

std::optional<ScriptLine> ScriptLine::Parse(std::string_view text, std::string& error) {
  if (text.size() > kMaxLineBytes) {
    error = "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes";
    return std::nullopt;
  }
  // Used for the command and its arguments; `text` goes back to the raw line, since splitting
  // loses spacing and '#'.
  const std::vector<std::string_view> w = Words(text);
  ScriptLine line;
  if (w.empty())
    return line;
  const std::string_view command = w[0];
  // Counts the words after the command. Each branch tests it before indexing `w`, so a missing
  // argument ends in that command's message rather than a read past the end.
  const auto args = [&](size_t n) { return w.size() == n + 1; };
  const auto fail = [&error](std::string reason) {
    error = std::move(reason);
    return std::nullopt;
  };
  if (command == "wait") {
    const auto seconds = args(1) ? Number(w[1], 0, kMaxWaitSeconds) : std::nullopt;
    if (!seconds)
      return fail("wait expects seconds from 0 to " +
                  std::to_string(static_cast<int>(kMaxWaitSeconds)));
    line.command = Command::Wait;
    line.seconds = *seconds;
  } else if (command == "frames") {
    const auto count = args(1) ? Count(w[1], kMaxFrames) : std::nullopt;
    if (!count)
      return fail("frames expects a count from 0 to " + std::to_string(kMaxFrames));
    line.command = Command::Frames;
    line.frames = *count;
  } else if (command == "tap") {
    const auto x = args(2) ? Number(w[1], -kMaxCoordinate, kMaxCoordinate) : std::nullopt;
    const auto y = args(2) ? Number(w[2], -kMaxCoordinate, kMaxCoordinate) : std::nullopt;
    if (!x || !y)
      return fail("tap expects X Y, each within +-" +
                  std::to_string(static_cast<int>(kMaxCoordinate)));
    line.command = Command::Tap;
    line.at = glm::vec2(static_cast<float>(*x), static_cast<float>(*y));
  } else if (command == "wheel") {
    const auto x = args(3) ? Number(w[1], -kMaxCoordinate, kMaxCoordinate) : std::nullopt;
    const auto y = args(3) ? Number(w[2], -kMaxCoordinate, kMaxCoordinate) : std::nullopt;
    const auto notches = args(3) ? Number(w[3], -kMaxNotches, kMaxNotches) : std::nullopt;
    if (!x || !y || !notches)
      return fail("wheel expects X Y NOTCHES, the point within +-" +
                  std::to_string(static_cast<int>(kMaxCoordinate)) + ", the notches within +-" +
                  std::to_string(static_cast<int>(kMaxNotches)));
    line.command = Command::Wheel;
    line.at = glm::vec2(static_cast<float>(*x), static_cast<float>(*y));
    line.notches = static_cast<float>(*notches);
  } else if (command == "key") {
    if (!args(1))
      return fail("key expects a key name");
    // Names are tried first; all are longer than one character, so none hides a letter or digit.
    // Matching is case-sensitive.
    if (const std::optional<Key> key = KeyNamed(w[1])) {
      line.command = Command::Key;
      line.key = *key;
    } else if (IsLetterOrDigit(w[1])) {
      // A letter or digit is typed, as a keyboard types it.
      line.command = Command::Text;
      line.text = std::string(w[1]);
    } else {
      return fail("unknown key \"" + std::string(w[1]) + "\"");
    }
  } else if (command == "text") {
    if (w.size() < 2)
      return fail("text expects the text to type");
    line.command = Command::Text;
    std::string_view typed = RestOfLine(text, command);
    // Splitting treats a CRLF line's carriage return as blank, but the raw rest still carries it
    // and it would be typed.
    if (!typed.empty() && typed.back() == '\r')
      typed.remove_suffix(1);
    line.text = std::string(typed);
  } else if (command == "dump" || command == "screenshot") {
    if (!args(1))
      return fail(command == "dump" ? "dump expects a file or -" : "screenshot expects a file");
    line.command = command == "dump" ? Command::Dump : Command::Screenshot;
    // A file name is a single word, so it cannot contain blanks or '#'.
    line.file = std::string(w[1]);
  } else if (command == "pause" || command == "resume" || command == "quit") {
    if (!args(0))
      return fail(std::string(command) + " takes no arguments");
    line.command = command == "pause"    ? Command::Pause
                   : command == "resume" ? Command::Resume
                                         : Command::Quit;
  } else {
    return fail("unknown command");
  }
  return line;
}

std::string ScriptLine::Shown(std::string_view line) {
  // Cut before a character, never inside one.
  size_t length = std::min(line.size(), kShownBytes);
  // UTF-8 continuation bytes have the form 10xxxxxx. If a two-byte character starts at byte 79,
  // byte 80 is its continuation, so the cut moves back to 79 and leaves the character out whole.
  while (length < line.size() && length > 0 &&
         (static_cast<unsigned char>(line[length]) & 0xC0) == 0x80)
    --length;
  std::string shown = "\"";
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    // Bytes from 0x80 up pass unchanged, keeping UTF-8 readable, while a tab becomes \x09. Escapes
    // are added after the cut, so the result can exceed kShownBytes.
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    } else if (c == '"' || c == '\\') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else {
      shown += static_cast<char>(c);
    }
  }
  shown += '"';
  if (length < line.size())
    shown += " (" + std::to_string(line.size()) + " bytes, cut)";
  return shown;
}

}  // namespace engine
