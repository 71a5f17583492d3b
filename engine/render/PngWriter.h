#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace engine {

// Writes a surface as an 8-bit RGBA PNG, compressed for speed rather than size: a screenshot
// is taken on the frame it is asked for. False, with `error` set, when it cannot be written.
bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);

}  // namespace engine
