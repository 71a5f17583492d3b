/*
 * Moves typed values in and out of one string buffer at a shared position. Integers are assembled
 * byte by byte, lowest first, whatever the machine's byte order, and floating-point values travel
 * as their bit patterns. Reading past the end still advances the position and sets a flag that
 * stays set.
 */
#include "data/MMO_MemoryStream.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "data/Utf8.h"
#include "engine/log/Log.h"

float MMO_MemoryStream::ReadFloat() {
  return std::bit_cast<float>(ReadUInt());
}

double MMO_MemoryStream::ReadDouble() {
  return std::bit_cast<double>(ReadULong());
}

std::string MMO_MemoryStream::ReadUTF8String() {
  return Utf8::Repair(ReadBytes(ReadUShort()));
}

std::string MMO_MemoryStream::ReadBytes(size_t count) {
  const size_t present = std::min(count, Remaining());
  // The full count is allocated even when fewer bytes are present, so callers should bound it; a
  // string's 16-bit count does.
  std::string bytes(count, '\0');
  if (present > 0)
    bytes.replace(0, present, buffer_, position_, present);
  if (present < count)
    readPastEnd_ = true;
  position_ += count;
  return bytes;
}

void MMO_MemoryStream::WriteFloat(float value) {
  WriteUInt(std::bit_cast<uint32_t>(value));
}

void MMO_MemoryStream::WriteDouble(double value) {
  WriteULong(std::bit_cast<uint64_t>(value));
}

bool MMO_MemoryStream::WriteUTF8String(std::string_view str) {
  // Repair comes before measuring because it can change the length, and the prefix must count the
  // bytes actually written.
  const std::string text = Utf8::Repair(str);
  if (text.size() > std::numeric_limits<uint16_t>::max()) {
    engine::Log::Error("字符串超出范围");
    return false;
  }
  WriteUShort(static_cast<uint16_t>(text.size()));
  WriteBytes(text);
  return true;
}

void MMO_MemoryStream::WriteBytes(std::string_view bytes) {
  // A position past the end leaves a gap of zeros: writing 3 bytes at position 5 of a 2-byte
  // buffer makes it 8 long.
  if (position_ + bytes.size() > buffer_.size())
    buffer_.resize(position_ + bytes.size(), '\0');
  buffer_.replace(position_, bytes.size(), bytes);
  position_ += bytes.size();
}

uint64_t MMO_MemoryStream::ReadLittleEndian(int width) {
  uint64_t value = 0;
  for (int i = 0; i < width; ++i) {
    uint64_t byte = 0;
    if (position_ < buffer_.size()) {
      byte = static_cast<unsigned char>(buffer_[position_]);
    } else {
      readPastEnd_ = true;
    }
    ++position_;
    // The bytes 34 12 (hexadecimal) read as 0x1234.
    value |= byte << (8 * i);
  }
  return value;
}

void MMO_MemoryStream::WriteLittleEndian(uint64_t value, int width) {
  std::string bytes(static_cast<size_t>(width), '\0');
  for (int i = 0; i < width; ++i)
    bytes[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
  WriteBytes(bytes);
}
