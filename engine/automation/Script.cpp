#include "engine/automation/Script.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/automation/Dump.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/platform/Signals.h"

namespace engine {
namespace {

std::vector<std::string> Words(const std::string& line) {
  std::string text = line.substr(0, line.find('#'));
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

std::optional<double> Number(const std::string& word) {
  double value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<long long> Count(const std::string& word) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < 0)
    return std::nullopt;
  return value;
}

class Runner {
 public:
  Runner(const std::string& source, Script::Host& host) : source_(source), host_(host) {}

  // Empty when the line ran; else the reason it is malformed.
  std::string RunLine(const std::vector<std::string>& w) {
    const std::string& command = w[0];
    const auto args = [&](size_t n) { return w.size() == n + 1; };
    if (command == "wait") {
      const auto seconds = args(1) ? Number(w[1]) : std::nullopt;
      if (!seconds || *seconds < 0)
        return "wait expects seconds >= 0";
      const double until = Time::UnscaledTime() + *seconds;
      while (Time::UnscaledTime() + 1e-9 < until && !Stopped())
        Frame();
    } else if (command == "frames") {
      const auto n = args(1) ? Count(w[1]) : std::nullopt;
      if (!n)
        return "frames expects a count >= 0";
      for (long long i = 0; i < *n && !Stopped(); ++i)
        Frame();
    } else if (command == "tap") {
      const auto x = args(2) ? Number(w[1]) : std::nullopt;
      const auto y = args(2) ? Number(w[2]) : std::nullopt;
      if (!x || !y)
        return "tap expects X Y";
      const glm::vec2 at(static_cast<float>(*x), static_cast<float>(*y));
      Input::Push({PointerEvent::Type::Down, at});
      Input::Push({PointerEvent::Type::Up, at});
    } else if (command == "dump") {
      if (!args(1))
        return "dump expects a file or -";
      Dump(w[1]);
    } else if (command == "screenshot") {
      if (!args(1))
        return "screenshot expects a file";
      host_.screenshot(w[1]);
    } else if (command == "pause" || command == "resume") {
      if (!args(0))
        return command + " takes no arguments";
      host_.app.SetPaused(command == "pause");
    } else if (command == "quit") {
      if (!args(0))
        return "quit takes no arguments";
      host_.app.Quit();
    } else {
      return "unknown command \"" + command + "\"";
    }
    return {};
  }

  bool Stopped() const { return host_.app.QuitRequested(); }

  void CheckSignals() {
    if (Signals::QuitRequested())
      host_.app.Quit();
  }

 private:
  void Frame() {
    host_.frame(host_.dt);
    CheckSignals();
  }

  void Dump(const std::string& file) {
    const std::string text = DumpWorld(host_.app.GetWorld()).dump();
    if (file == "-") {
      host_.out << text << '\n';
      host_.out.flush();
      return;
    }
    std::ofstream out(file);
    out << text << '\n';
    if (!out)
      Log::Error("script " + source_ + ": cannot write dump " + file);
  }

  const std::string& source_;
  Script::Host& host_;
};

}  // namespace

int Script::Run(std::istream& in, const std::string& sourceName, Host& host) {
  return Run(
      [&in]() -> std::optional<std::string> {
        std::string line;
        if (!std::getline(in, line))
          return std::nullopt;
        return line;
      },
      sourceName, host);
}

int Script::RunStandardInput(Host& host) {
  std::string buffer;
  bool ended = false;
  const LineSource next = [&]() -> std::optional<std::string> {
    while (true) {
      if (const size_t newline = buffer.find('\n'); newline != std::string::npos) {
        std::string line = buffer.substr(0, newline);
        buffer.erase(0, newline + 1);
        return line;
      }
      if (ended || Signals::QuitRequested()) {
        if (buffer.empty())
          return std::nullopt;
        return std::exchange(buffer, {});
      }
      // Short waits, so a quit signal is seen while no command arrives.
      pollfd in{STDIN_FILENO, POLLIN, 0};
      if (poll(&in, 1, 100) <= 0)
        continue;
      char chunk[4096];
      const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
      if (n > 0) {
        buffer.append(chunk, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ended = true;
      }
    }
  };
  return Run(next, "<stdin>", host);
}

int Script::Run(const LineSource& next, const std::string& sourceName, Host& host) {
  Runner runner(sourceName, host);
  std::optional<std::string> read;
  for (int number = 1; !runner.Stopped() && (read = next()); ++number) {
    std::string& line = *read;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const std::vector<std::string> words = Words(line);
    if (words.empty())
      continue;
    if (const std::string error = runner.RunLine(words); !error.empty()) {
      std::fprintf(stderr, "%s:%d: %s: %s\n", sourceName.c_str(), number, error.c_str(),
                   line.c_str());
      return 2;
    }
    runner.CheckSignals();
  }
  host.app.Quit();
  return 0;
}

}  // namespace engine
