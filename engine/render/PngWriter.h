#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace engine {

// Writes a surface as an 8-bit RGBA PNG, compressed for speed rather than size: a screenshot
// is taken on the frame it is asked for. `opaque` writes every alpha as 255 (a screenshot shows
// what a window shows, whatever blending left in the picture's alpha). False, with `error` set,
// when it cannot be written.
bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error,
              bool opaque = false);

}  // namespace engine
