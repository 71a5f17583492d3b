/*
 * Covers packing and unpacking of byte strings, both raw and as Base64 text, and the copying of
 * streams. Most checks are round trips, because packed bytes may differ by level while the
 * unpacked text may not. Absent, damaged or oversized input must give nullopt, not the part
 * unpacked so far.
 */
#include "data/ZlibHelper.h"

#include <gtest/gtest.h>

#include <sstream>

#include "data/Base64.h"

namespace {

std::string Sample() {
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "第" + std::to_string(i) + "关,";
  return text;
}

TEST(ZlibHelperTest, RoundTripsAtEveryLevel) {
  const std::string text = Sample();
  // -1 asks zlib for its default level, 0 stores without compressing and 9 compresses hardest.
  for (int level = -1; level <= 9; ++level) {
    SCOPED_TRACE(level);
    const auto packed = ZlibHelper::CompressBytes(text, level);
    ASSERT_TRUE(packed);
    // RFC 1950: CMF 0x78 (deflate, 32K window), header check a multiple of 31.
    ASSERT_GE(packed->size(), 6u);
    EXPECT_EQ(static_cast<unsigned char>((*packed)[0]), 0x78);
    // The two header bytes are read as one big-endian number: 0x78 0x9C, for example, is 30876,
    // which is 31 * 996.
    EXPECT_EQ((static_cast<unsigned char>((*packed)[0]) * 256 +
               static_cast<unsigned char>((*packed)[1])) %
                  31,
              0);
    EXPECT_EQ(ZlibHelper::DeCompressBytes(*packed), text);
  }
  const auto asText = ZlibHelper::CompressString(text, 6);
  ASSERT_TRUE(asText);
  EXPECT_TRUE(Base64::Decode(*asText));
  EXPECT_EQ(ZlibHelper::DecompressString(*asText), text);
}

TEST(ZlibHelperTest, EmptyInputStillMakesAWholeStream) {
  const auto packed = ZlibHelper::CompressBytes("", 6);
  ASSERT_TRUE(packed);
  // Header, an empty final block, and the Adler-32 of nothing (1).
  EXPECT_EQ(packed->substr(packed->size() - 4), std::string("\x00\x00\x00\x01", 4));
  // Packed nothing unpacks to empty text, which is a result and differs from nullopt.
  EXPECT_EQ(ZlibHelper::DeCompressBytes(*packed), "");
  EXPECT_EQ(ZlibHelper::DecompressString(*ZlibHelper::CompressString("", 9)), "");
}

TEST(ZlibHelperTest, NoneAndDamagedInputGiveNone) {
  const std::string packed = *ZlibHelper::CompressBytes(Sample(), 6);
  std::string flipped = packed;
  // Changes four bits in the middle of the stream. Either the decoder meets an impossible code or
  // the Adler-32 at the end no longer matches.
  flipped[packed.size() / 2] = static_cast<char>(flipped[packed.size() / 2] ^ 0x55);
  struct Case {
    const char* name;
    std::optional<std::string> bytes;
  };
  // Cutting 5 bytes takes the 4-byte checksum and one byte before it. Empty input is refused
  // because even empty text packs to a header and a checksum.
  const Case cases[] = {
      {"none", std::nullopt},     {"empty", ""},
      {"not zlib", "plain text"}, {"truncated", packed.substr(0, packed.size() - 5)},
      {"corrupted", flipped},     {"trailing bytes", packed + "xx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZlibHelper::DeCompressBytes(c.bytes), std::nullopt);
  }
  EXPECT_EQ(ZlibHelper::CompressBytes(std::nullopt, 6), std::nullopt);
  // 9 is the highest level zlib knows.
  EXPECT_EQ(ZlibHelper::CompressBytes("x", 10), std::nullopt);
  EXPECT_EQ(ZlibHelper::CompressString(std::nullopt, 6), std::nullopt);
  // '%' is not in the Base64 alphabet, so this fails before any unpacking.
  EXPECT_EQ(ZlibHelper::DecompressString("%%%%"), std::nullopt);
}

TEST(ZlibHelperTest, InflatingStopsAtTheLimit) {
  const size_t limit = 1 << 20;
  // 4 MiB of zeros pack to a few kilobytes, so the size of the input says little about the size of
  // the output.
  const std::string bomb = *ZlibHelper::CompressBytes(std::string(4 * limit, '\0'), 9);
  EXPECT_LT(bomb.size(), limit / 100);
  EXPECT_EQ(ZlibHelper::DeCompressBytes(bomb, limit), std::nullopt);
  // The limit is inclusive: output of exactly that size is returned whole.
  EXPECT_EQ(ZlibHelper::DeCompressBytes(bomb, 4 * limit)->size(), 4 * limit);
}

TEST(ZlibHelperTest, CopyStreamCopiesEverything) {
  // The sizes are nothing, one below 2000, exactly 2000 and one above twice that, where a copy in
  // blocks of that size could lose or repeat a remainder.
  for (size_t size : {size_t{0}, size_t{1999}, size_t{2000}, size_t{4001}}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    // Multiplying by 7 runs through all 256 byte values before repeating, so zeros and line breaks
    // are copied too.
    for (size_t i = 0; i < size; ++i)
      bytes[i] = static_cast<char>(i * 7);
    std::istringstream in(bytes);
    std::ostringstream out;
    ZlibHelper::CopyStream(in, out);
    EXPECT_EQ(out.str(), bytes);
  }
}

}  // namespace
