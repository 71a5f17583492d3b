/*
 * Sends each line to the innermost live capture, whatever its level, and to stderr unless that
 * capture is quiet or the line is below the console level. Captures link to the one they replaced,
 * so they must end in the reverse order of their creation.
 */
#include "engine/log/Log.h"

#include <cstdio>

namespace engine {
namespace {

// The process's one log sink: stderr and whatever captures lines. Process-wide as stderr is.
struct Sink {
  LogCapture* capture = nullptr;
  LogLevel consoleLevel = LogLevel::Info;
} g_sink;

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Log::SetConsoleLevel(LogLevel level) {
  g_sink.consoleLevel = level;
}

void Log::Write(LogLevel level, std::string_view text) {
  bool quiet = false;
  if (g_sink.capture != nullptr) {
    g_sink.capture->lines_.push_back({level, std::string(text)});
    quiet = g_sink.capture->quiet_;
  }
  // Relies on the enumerators being declared from least to most severe.
  if (!quiet && level >= g_sink.consoleLevel) {
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelTag(level), static_cast<int>(text.size()),
                 text.data());
  }
}

LogCapture::LogCapture(bool quiet) : outer_(g_sink.capture), quiet_(quiet) {
  g_sink.capture = this;
}

LogCapture::~LogCapture() {
  // Ending an outer capture before an inner one would make the inner one put a destroyed capture
  // back here.
  g_sink.capture = outer_;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const LogLine& line : lines_) {
    if (line.level == level && line.text.find(fragment) != std::string::npos)
      return true;
  }
  return false;
}

size_t LogCapture::Count(LogLevel level) const {
  size_t n = 0;
  for (const LogLine& line : lines_)
    n += line.level == level ? 1 : 0;
  return n;
}

}  // namespace engine
