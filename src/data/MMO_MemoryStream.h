#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// An in-memory byte stream with little-endian typed readers and writers.
//
// Reads never fail: bytes missing past the end read as zero (ReadBool then gives false, a string
// keeps its declared length), and ReadPastEnd() tells afterwards that it happened. Writes go at
// the position, overwriting and growing the buffer as needed.
class MMO_MemoryStream {
 public:
  MMO_MemoryStream() = default;
  explicit MMO_MemoryStream(std::string buffer) : buffer_(std::move(buffer)) {}

  const std::string& Buffer() const { return buffer_; }
  std::string TakeBuffer() { return std::move(buffer_); }
  size_t Length() const { return buffer_.size(); }
  size_t Position() const { return position_; }
  void SetPosition(size_t position) { position_ = position; }
  // Bytes left between the position and the end.
  size_t Remaining() const { return position_ < buffer_.size() ? buffer_.size() - position_ : 0; }
  bool ReadPastEnd() const { return readPastEnd_; }

  int16_t ReadShort() { return static_cast<int16_t>(ReadUShort()); }
  uint16_t ReadUShort() { return static_cast<uint16_t>(ReadLittleEndian(2)); }
  int32_t ReadInt() { return static_cast<int32_t>(ReadUInt()); }
  uint32_t ReadUInt() { return static_cast<uint32_t>(ReadLittleEndian(4)); }
  int64_t ReadLong() { return static_cast<int64_t>(ReadULong()); }
  uint64_t ReadULong() { return ReadLittleEndian(8); }
  float ReadFloat();
  double ReadDouble();
  // True only for the byte 1.
  bool ReadBool() { return ReadLittleEndian(1) == 1; }
  // A 16-bit byte count, then that many bytes of UTF-8; ill-formed parts read as U+FFFD.
  std::string ReadUTF8String();
  // `count` bytes as they stand, zeros where they are missing.
  std::string ReadBytes(size_t count);

  void WriteShort(int16_t value) { WriteUShort(static_cast<uint16_t>(value)); }
  void WriteUShort(uint16_t value) { WriteLittleEndian(value, 2); }
  void WriteInt(int32_t value) { WriteUInt(static_cast<uint32_t>(value)); }
  void WriteUInt(uint32_t value) { WriteLittleEndian(value, 4); }
  void WriteLong(int64_t value) { WriteULong(static_cast<uint64_t>(value)); }
  void WriteULong(uint64_t value) { WriteLittleEndian(value, 8); }
  void WriteFloat(float value);
  void WriteDouble(double value);
  void WriteBool(bool value) { WriteLittleEndian(value ? 1 : 0, 1); }
  // Writes the 16-bit byte count and the bytes. A text of 65536 bytes or more is refused with
  // the error line "字符串超出范围" and nothing is written; returns whether it was written.
  bool WriteUTF8String(std::string_view str);
  void WriteBytes(std::string_view bytes);

 private:
  uint64_t ReadLittleEndian(int width);
  void WriteLittleEndian(uint64_t value, int width);

  std::string buffer_;
  size_t position_ = 0;
  bool readPastEnd_ = false;
};
