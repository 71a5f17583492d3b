/*
 * Fixes the byte format of the memory stream: little-endian numbers, one-byte bools, and texts
 * behind a 16-bit byte count. Values go into one stream and its buffer is compared directly or
 * read by a second stream, in the order of writing, since the bytes carry no types. Reads beyond
 * the end give zeros and set ReadPastEnd, and ill-formed text is repaired on reading.
 */
#include "data/MMO_MemoryStream.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/log/Log.h"

namespace {

TEST(MMO_MemoryStreamTest, WritesLittleEndianAndReadsBack) {
  MMO_MemoryStream out;
  out.WriteShort(-2);
  out.WriteUShort(0xBEEF);
  out.WriteInt(std::numeric_limits<int32_t>::min());
  out.WriteUInt(0x01020304u);
  out.WriteLong(-3);
  out.WriteULong(0x0102030405060708ull);
  out.WriteFloat(1.5f);
  out.WriteDouble(-0.25);
  out.WriteBool(true);
  out.WriteBool(false);
  const std::string& bytes = out.Buffer();
  // 42 bytes without padding, which puts the UInt at 8, the ULong at 20 and the Float at 28, the
  // offsets used below.
  ASSERT_EQ(bytes.size(), 2u + 2 + 4 + 4 + 8 + 8 + 4 + 8 + 1 + 1);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFE\xFF\xEF\xBE", 4));
  EXPECT_EQ(bytes.substr(8, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(bytes.substr(20, 8), std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
  // 1.5f is 0x3FC00000 in IEEE 754, stored with its low byte first.
  EXPECT_EQ(bytes.substr(28, 4), std::string("\x00\x00\xC0\x3F", 4));

  MMO_MemoryStream in(bytes);
  EXPECT_EQ(in.ReadShort(), -2);
  EXPECT_EQ(in.ReadUShort(), 0xBEEF);
  EXPECT_EQ(in.ReadInt(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(in.ReadUInt(), 0x01020304u);
  EXPECT_EQ(in.ReadLong(), -3);
  EXPECT_EQ(in.ReadULong(), 0x0102030405060708ull);
  EXPECT_EQ(in.ReadFloat(), 1.5f);
  EXPECT_EQ(in.ReadDouble(), -0.25);
  EXPECT_TRUE(in.ReadBool());
  EXPECT_FALSE(in.ReadBool());
  EXPECT_FALSE(in.ReadPastEnd());
}

TEST(MMO_MemoryStreamTest, BoolIsTrueOnlyForOne) {
  // Only the byte 1 reads as true; 2 and 0xFF do not, unlike in a C++ conversion to bool.
  MMO_MemoryStream in(std::string("\x01\x02\xFF\x00", 4));
  EXPECT_TRUE(in.ReadBool());
  EXPECT_FALSE(in.ReadBool());
  EXPECT_FALSE(in.ReadBool());
  EXPECT_FALSE(in.ReadBool());
}

TEST(MMO_MemoryStreamTest, ChineseTextCountsBytesNotCharacters) {
  const std::string text = "中文配置";  // 4 characters, 12 bytes
  MMO_MemoryStream out;
  ASSERT_TRUE(out.WriteUTF8String(text));
  ASSERT_EQ(out.Length(), 2u + 12);
  EXPECT_EQ(out.Buffer().substr(0, 2), std::string("\x0C\x00", 2));
  MMO_MemoryStream in(out.Buffer());
  EXPECT_EQ(in.ReadUTF8String(), text);
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(MMO_MemoryStreamTest, OversizedTextIsRefusedAndNothingWritten) {
  struct Case {
    size_t bytes;
    bool written;
  };
  // 65535 is the largest length 16 bits can hold. Cut to 16 bits, 65536 would become 0 and 70000
  // would become 4464, and a reader would take the remaining text for the next values.
  for (const Case& c : {Case{65535, true}, Case{65536, false}, Case{70000, false}}) {
    SCOPED_TRACE(c.bytes);
    engine::LogCapture log;
    MMO_MemoryStream out;
    out.WriteInt(7);
    EXPECT_EQ(out.WriteUTF8String(std::string(c.bytes, 'x')), c.written);
    // The int written first takes 4 bytes and must be all that is left after a refusal, without
    // even a length for the text.
    EXPECT_EQ(out.Length(), c.written ? 4 + 2 + c.bytes : 4u);
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "字符串超出范围"), !c.written);
  }
}

TEST(MMO_MemoryStreamTest, ReadsPastTheEndGiveZeros) {
  // Each stream holds the low bytes only; the rest of the value is missing.
  MMO_MemoryStream shortInt(std::string("\x34\x12", 2));
  EXPECT_EQ(shortInt.ReadInt(), 0x1234);
  EXPECT_TRUE(shortInt.ReadPastEnd());

  MMO_MemoryStream empty;
  EXPECT_EQ(empty.ReadULong(), 0u);
  EXPECT_FALSE(empty.ReadBool());
  EXPECT_EQ(empty.ReadDouble(), 0.0);

  // A string keeps its declared length, with zeros where bytes are missing.
  MMO_MemoryStream cut(
      std::string("\x05\x00"
                  "ab",
                  4));
  // Five bytes are declared and two are there, so three zeros are added.
  EXPECT_EQ(cut.ReadUTF8String(), std::string("ab\0\0\0", 5));
  EXPECT_TRUE(cut.ReadPastEnd());
  EXPECT_EQ(cut.ReadUShort(), 0);
}

TEST(MMO_MemoryStreamTest, IllFormedUtf8ReadsAsReplacementCharacters) {
  struct Case {
    std::string stored;
    std::string read;
  };
  // Bytes that cannot belong to a sequence each give one U+FFFD (EF BF BD), so the surrogate's
  // three bytes give three. E4 B8 is a valid start that merely stops early and gives a single one.
  // The literals with 'b' are split because a hex escape would take the letter as another digit.
  const Case cases[] = {
      {"ok", "ok"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong '/'
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xE4\xB8", "\xEF\xBF\xBD"},                              // a cut sequence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    MMO_MemoryStream out;
    // Length and bytes are written separately so that the ill-formed text is stored exactly as
    // given.
    out.WriteUShort(static_cast<uint16_t>(c.stored.size()));
    out.WriteBytes(c.stored);
    MMO_MemoryStream in(out.Buffer());
    EXPECT_EQ(in.ReadUTF8String(), c.read);
  }
}

}  // namespace
