#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's console: one line per call on stderr. While a LogCapture is alive, lines go to it
// as well, so tests can assert what was logged.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Lines below this level are not printed (still captured). Tests raise it to Error.
  static void SetConsoleLevel(LogLevel level);
};

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

// Records every line logged during its lifetime. Captures nest; the innermost one records, and
// printing to stderr continues unless `quiet` is set.
class LogCapture {
 public:
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // Whether a line of this level contains `fragment`.
  bool Contains(LogLevel level, std::string_view fragment) const;
  size_t Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  LogCapture* outer_ = nullptr;
  bool quiet_ = true;
};

}  // namespace engine
