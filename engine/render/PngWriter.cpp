/*
 * Turns a 32-bit surface into a PNG file. WritePng first has Deflate convert, filter and compress
 * the rows into memory, then writes the signature and the IHDR, IDAT and IEND chunks in that order
 * through WriteChunk. Each step reports failure by its return value, and WritePng turns that into
 * a message for the caller.
 */
#include "engine/render/PngWriter.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <zlib.h>

#include "SDL.h"

namespace engine {
namespace {

// PNG stores its numbers with the highest byte first: 720 becomes 00 00 02 D0, whatever the
// machine's byte order.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>(value >> shift));
}

bool WriteChunk(FILE* out, const char* type, const uint8_t* data, size_t size) {
  std::vector<uint8_t> head;
  PutBigEndian(head, static_cast<uint32_t>(size));
  head.insert(head.end(), type, type + 4);
  // The checksum covers the type and the data but not the length, so it starts after the first 4
  // bytes.
  uLong crc = crc32(0, head.data() + 4, 4);
  if (size > 0)
    crc = crc32(crc, data, static_cast<uInt>(size));
  std::vector<uint8_t> tail;
  PutBigEndian(tail, static_cast<uint32_t>(crc));
  // A chunk without data skips the middle write, which lets IEND pass a null pointer.
  return std::fwrite(head.data(), 1, head.size(), out) == head.size() &&
         (size == 0 || std::fwrite(data, 1, size, out) == size) &&
         std::fwrite(tail.data(), 1, tail.size(), out) == tail.size();
}

// The rows converted to RGBA, filtered and deflated one at a time: only the compressed picture
// is held whole.
bool Deflate(const SDL_Surface& picture, bool opaque, std::vector<uint8_t>& packed) {
  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
    return false;
  const size_t stride = static_cast<size_t>(picture.w) * 4;
  // One byte more than the pixels, for the filter type that precedes each PNG row.
  std::vector<uint8_t> row(stride + 1);
  std::vector<uint8_t> rgba(stride);
  uint8_t chunk[1 << 16];
  bool ok = true;
  // Runs one step past the last row: that extra step has no input and only finishes the stream.
  for (int y = 0; ok && y <= picture.h; ++y) {
    const bool last = y == picture.h;
    if (!last) {
      const auto* from = static_cast<const uint8_t*>(picture.pixels) + y * picture.pitch;
      const uint8_t* pixels = from;
      // A surface already in RGBA byte order is read in place, unless its alpha must change; then
      // it is copied so the caller's pixels stay untouched.
      if (picture.format->format != SDL_PIXELFORMAT_RGBA32 || opaque) {
        SDL_ConvertPixels(picture.w, 1, picture.format->format, from, picture.pitch,
                          SDL_PIXELFORMAT_RGBA32, rgba.data(), static_cast<int>(stride));
        for (size_t i = 3; opaque && i < stride; i += 4)
          rgba[i] = 255;
        pixels = rgba.data();
      }
      // The "Sub" filter: flat interface colours become runs of zeros.
      row[0] = 1;
      // Each byte is stored as its difference from the same channel one pixel to the left, modulo
      // 256: 5 after 250 is stored as 11. The first pixel has no left neighbour and stays as it
      // is.
      for (size_t i = 0; i < stride; ++i)
        row[1 + i] = static_cast<uint8_t>(pixels[i] - (i >= 4 ? pixels[i - 4] : 0));
    }
    stream.next_in = last ? nullptr : row.data();
    stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
    int status = Z_OK;
    // A full output chunk may mean more is waiting, so deflate is called again until it leaves
    // room.
    do {
      stream.next_out = chunk;
      stream.avail_out = sizeof(chunk);
      status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      ok = status != Z_STREAM_ERROR;
      packed.insert(packed.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
    } while (ok && stream.avail_out == 0);
    // The final step counts as done only when zlib reports the end of the stream.
    ok = ok && (!last || status == Z_STREAM_END);
  }
  deflateEnd(&stream);
  return ok;
}

}  // namespace

bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error,
              bool opaque) {
  if (surface->format->BytesPerPixel != 4) {
    error =
        std::string("cannot write pictures of ") + SDL_GetPixelFormatName(surface->format->format);
    return false;
  }
  const int w = surface->w;
  const int h = surface->h;
  std::vector<uint8_t> packed;
  if (!Deflate(*surface, opaque, packed)) {
    error = "cannot compress the picture";
    return false;
  }
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(w));
  PutBigEndian(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filtered, progressive
  static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Opened only after compression has succeeded, since "wb" empties an existing file; the pointer
  // closes it on every return.
  const std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
  if (!out || std::fwrite(kSignature, 1, sizeof(kSignature), out.get()) != sizeof(kSignature) ||
      !WriteChunk(out.get(), "IHDR", header.data(), header.size()) ||
      !WriteChunk(out.get(), "IDAT", packed.data(), packed.size()) ||
      !WriteChunk(out.get(), "IEND", nullptr, 0)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine
