#include "engine/render/PngWriter.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <zlib.h>

#include "SDL.h"

namespace engine {
namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>(value >> shift));
}

void AddChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
  PutBigEndian(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  PutBigEndian(out,
               static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}

}  // namespace

bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
  SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) {
    error = SDL_GetError();
    return false;
  }
  const int w = rgba->w;
  const int h = rgba->h;
  // Each row with the "Sub" filter: flat interface colours become runs of zeros.
  const size_t stride = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    uint8_t* out = &raw[static_cast<size_t>(y) * (stride + 1)];
    out[0] = 1;
    for (size_t i = 0; i < stride; ++i)
      out[1 + i] = static_cast<uint8_t>(row[i] - (i >= 4 ? row[i - 4] : 0));
  }
  if (rgba != surface)
    SDL_FreeSurface(rgba);
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_SPEED) != Z_OK) {
    error = "cannot compress the picture";
    return false;
  }
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(w));
  PutBigEndian(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filtered, progressive
  AddChunk(png, "IHDR", header.data(), header.size());
  AddChunk(png, "IDAT", packed.data(), packedSize);
  AddChunk(png, "IEND", nullptr, 0);
  const std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
  if (!out || std::fwrite(png.data(), 1, png.size(), out.get()) != png.size()) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine
