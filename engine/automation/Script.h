#pragma once

#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace engine {

class App;

// Runs an automation script: one command a line, '#' starts a comment.
//   wait S | frames N | tap X Y | wheel X Y NOTCHES | key NAME | text STRING | dump FILE |
//   screenshot FILE | pause | resume | quit
// `wheel` turns the mouse wheel at a point by NOTCHES (fractions as a touchpad gives them;
// positive away from the user, up a list; negative down it). `key` presses and releases Tab,
// BackTab, Enter, Escape, Space, Backspace, Left/Right/Up/Down, or types one letter or digit;
// `text` types the rest of the line (after one space, '#' included) into the input field being
// edited. All three are delivered between frames, like taps. Time advances only through wait and
// frames, in steps of `dt` seconds. Each line runs as soon as it is read, so a script on standard
// input can be driven step by step; "dump -" writes one line of JSON to `out`. A script that ends
// without quit quits after its last line. Lines are read by ScriptLine.
class Script {
 public:
  struct Host {
    App& app;
    // Runs one frame of `dt` seconds the way every other run does.
    std::function<void(double dt)> frame;
    // Draws the current frame into a PNG; false, with an error line, when it cannot.
    std::function<bool(const std::filesystem::path&)> screenshot;
    double dt = 1.0 / 60.0;
    std::ostream& out;
  };

  // The next line of the script, or nothing at its end. A source reads at most
  // ScriptLine::kMaxLineBytes + 1 bytes of a line: a longer one is refused from that much.
  using LineSource = std::function<std::optional<std::string>()>;

  // 0 when the script ran to its end or quit; 1 when a command failed (a dump or screenshot that
  // cannot be written), 2 after a malformed line; both stop the run with a line on stderr.
  static int Run(const LineSource& next, const std::string& sourceName, Host& host);
  // One line of a script, numbered `number` in its messages, without the quit at the end; the
  // same codes.
  static int RunLine(const std::string& text, const std::string& sourceName, int number,
                     Host& host);
  static int Run(std::istream& in, const std::string& sourceName, Host& host);
  // Reads standard input as it arrives; a quit signal ends the wait for the next line.
  static int RunStandardInput(Host& host);
};

}  // namespace engine
