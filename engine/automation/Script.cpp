/*
 * Drives the app from text commands, one a line. A stream and standard input each become a source
 * of lines for the same loop, which parses each line and carries it out before asking for the
 * next. Of the commands, only Wait and Frames call the host's frame function themselves; the
 * others act between frames. Results are 0 for a full run, 1 for a command that failed and 2 for a
 * line that did not parse.
 */
#include "engine/automation/Script.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <utility>

#include "engine/automation/Dump.h"
#include "engine/automation/ScriptLine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/platform/Signals.h"

namespace engine {
namespace {

// Keeps references to the source name and the host, so both must outlive it; RunLine makes one for
// each line.
class Runner {
 public:
  Runner(const std::string& source, Script::Host& host) : source_(source), host_(host) {}

  // Runs a line read; false, with an error line, when the command failed.
  bool RunLine(const ScriptLine& line) {
    using Command = ScriptLine::Command;
    switch (line.command) {
      case Command::None:
        return true;
      case Command::Wait: {
        const double until = Time::UnscaledTime() + line.seconds;
        // The small slack absorbs rounding in the clock. If it starts at 0 and adds 0.1 a frame,
        // ten frames sum to just under 1, and a wait of 1 second would otherwise run an eleventh.
        while (Time::UnscaledTime() + 1e-9 < until && !Stopped())
          Frame();
        return true;
      }
      case Command::Frames:
        for (long long i = 0; i < line.frames && !Stopped(); ++i)
          Frame();
        return true;
      case Command::Tap:
        // Both events are pushed with no frame between them; a later Wait or Frames runs the
        // frames.
        Input::Push({PointerEvent::Type::Down, line.at});
        Input::Push({PointerEvent::Type::Up, line.at});
        return true;
      case Command::Wheel: {
        PointerEvent wheel{PointerEvent::Type::Scroll, line.at};
        wheel.scroll = glm::vec2(0.0f, line.notches);
        Input::Push(wheel);
        return true;
      }
      case Command::Key:
        Input::PushKey(line.key);
        return true;
      case Command::Text:
        Input::PushText(line.text);
        return true;
      case Command::Dump:
        return Dump(line.file);
      case Command::Screenshot:
        return host_.screenshot(line.file);
      case Command::Pause:
      case Command::Resume:
        host_.app.SetPaused(line.command == Command::Pause);
        return true;
      case Command::Quit:
        host_.app.Quit();
        return true;
    }
    return true;
  }

  bool Stopped() const { return host_.app.QuitRequested(); }

  void CheckSignals() {
    if (Signals::QuitRequested())
      host_.app.Quit();
  }

 private:
  // Signals are looked at after every frame, so a quit signal can cut a long Wait short.
  void Frame() {
    host_.frame(host_.dt);
    CheckSignals();
  }

  bool Dump(const std::string& file) {
    const std::string text = DumpWorld(host_.app.GetWorld()).dump();
    if (file == "-") {
      host_.out << text << '\n';
      host_.out.flush();
      if (host_.out)
        return true;
      Log::Error("script " + source_ + ": cannot write the dump to standard output");
      return false;
    }
    std::ofstream out(file);
    out << text << '\n';
    // Closed before the test because buffered text may only fail to be written here. A file that
    // could not be opened fails the same test.
    out.close();
    if (out)
      return true;
    Log::Error("script " + source_ + ": cannot write dump " + file);
    return false;
  }

  const std::string& source_;
  Script::Host& host_;
};

}  // namespace

int Script::Run(std::istream& in, const std::string& sourceName, Host& host) {
  return Run(
      [&in]() -> std::optional<std::string> {
        // Reads the buffer directly and stops one byte past the limit, so an endless line is not
        // gathered whole and an overlong one can still be told from one that just fits. A last
        // line without a newline is still returned.
        std::streambuf& bytes = *in.rdbuf();
        std::string line;
        for (int c = bytes.sbumpc(); c != std::char_traits<char>::eof(); c = bytes.sbumpc()) {
          if (c == '\n')
            return line;
          line.push_back(static_cast<char>(c));
          if (line.size() > ScriptLine::kMaxLineBytes)
            return line;
        }
        if (line.empty())
          return std::nullopt;
        return line;
      },
      sourceName, host);
}

int Script::RunStandardInput(Host& host) {
  std::string buffer;
  // The bytes of `buffer` already looked at for a line's end, so each byte is looked at once.
  size_t scanned = 0;
  bool ended = false;
  const LineSource next = [&]() -> std::optional<std::string> {
    while (true) {
      // Complete lines already in the buffer are handed out before the end of input is considered.
      // One read may bring several, so the search starts again from 0 after each.
      if (const size_t newline = buffer.find('\n', scanned); newline != std::string::npos) {
        std::string line = buffer.substr(0, newline);
        buffer.erase(0, newline + 1);
        scanned = 0;
        return line;
      }
      scanned = buffer.size();
      if (buffer.size() > ScriptLine::kMaxLineBytes)
        return buffer.substr(0, ScriptLine::kMaxLineBytes + 1);
      if (ended || Signals::QuitRequested()) {
        if (buffer.empty())
          return std::nullopt;
        // Gives out an unfinished last line and empties the buffer, so the next call returns
        // nothing.
        return std::exchange(buffer, {});
      }
      // Short waits, so a quit signal is seen while no command arrives.
      pollfd in{STDIN_FILENO, POLLIN, 0};
      // A timeout and an interrupted poll both go round again, past the quit test above.
      if (poll(&in, 1, 100) <= 0)
        continue;
      char chunk[4096];
      const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
      if (n > 0) {
        // An interrupted read is tried again; any other error ends the input just as its real end
        // does.
        buffer.append(chunk, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ended = true;
      }
    }
  };
  return Run(next, "<stdin>", host);
}

int Script::RunLine(const std::string& text, const std::string& sourceName, int number,
                    Host& host) {
  Runner runner(sourceName, host);
  std::string error;
  const std::optional<ScriptLine> line = ScriptLine::Parse(text, error);
  if (!line) {
    std::fprintf(stderr, "%s:%d: %s: %s\n", sourceName.c_str(), number, error.c_str(),
                 ScriptLine::Shown(text).c_str());
    return 2;
  }
  if (!runner.RunLine(*line)) {
    std::fprintf(stderr, "%s:%d: the command failed, the run ends: %s\n", sourceName.c_str(),
                 number, ScriptLine::Shown(text).c_str());
    return 1;
  }
  // Commands that run no frame get their signal check here.
  runner.CheckSignals();
  return 0;
}

int Script::Run(const LineSource& next, const std::string& sourceName, Host& host) {
  std::optional<std::string> read;
  // The quit test comes first, so no further line is asked for, or waited for, once a quit is
  // requested.
  for (int number = 1; !host.app.QuitRequested() && (read = next()); ++number) {
    if (const int code = RunLine(*read, sourceName, number, host); code != 0) {
      // Only a failed command asks the app to quit here; a line that did not parse just returns
      // its code to the caller.
      if (code == 1)
        host.app.Quit();
      return code;
    }
  }
  // Running out of lines ends the app as a Quit command would.
  host.app.Quit();
  return 0;
}

}  // namespace engine
