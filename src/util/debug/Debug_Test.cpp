/*
 * Logs a line at info level, wrapped in a colour tag.
 */
#include "util/debug/Debug_Test.h"

void Debug_Test::Colored(std::string_view color, const std::string& text) {
  engine::Log::Info("<color=" + std::string(color) + ">" + text + "</color>");
}
