/*
 * Pins MD5 over texts and files, and the Modbus CRC-16, to known results. The text cases serve as
 * the reference: the big file is compared with the digest of the same bytes held in memory, so
 * only the file reading is in question there. Absent and empty texts must give nullopt, not the
 * MD5 of nothing.
 */
#include <gtest/gtest.h>

#include "data/Crc16.h"
#include "data/EncryptUtil.h"
#include "support/TempDir.h"

namespace {

TEST(EncryptUtilTest, Md5OfTexts) {
  struct Case {
    std::optional<std::string> text;
    std::optional<std::string> digest;
  };
  const Case cases[] = {
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("<none>"));
    EXPECT_EQ(EncryptUtil::Md5(c.text), c.digest);
  }
}

TEST(EncryptUtilTest, Md5OfFiles) {
  test::TempDir dir;
  test::WriteFile(dir / "abc.txt", "abc");
  test::WriteFile(dir / "big.bin", std::string(200000, 'a'));
  EXPECT_EQ(EncryptUtil::GetFileMD5((dir / "abc.txt").string()),
            "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(EncryptUtil::GetFileMD5((dir / "big.bin").string()),
            EncryptUtil::Md5(std::string(200000, 'a')));
  // No path, an empty one, one that leads nowhere and one that names a folder must all end in
  // nullopt.
  for (const std::optional<std::string>& bad :
       {std::optional<std::string>{}, std::optional<std::string>{""},
        std::optional<std::string>{(dir / "missing").string()},
        std::optional<std::string>{dir.Path().string()}}) {
    SCOPED_TRACE(bad.value_or("<none>"));
    EXPECT_EQ(EncryptUtil::GetFileMD5(bad), std::nullopt);
  }
}

TEST(Crc16Test, ModbusWithSwappedBytes) {
  struct Case {
    std::string bytes;
    uint16_t crc;
  };
  // The usual Modbus CRC of "123456789" is 0x4B37; here it comes back with its bytes swapped, so
  // the high byte is the one sent first. Empty input leaves the start value 0xFFFF.
  const Case cases[] = {
      {"123456789", 0x374B},
      {"", 0xFFFF},
      // A Modbus request frame: read 2 registers of device 1; sent as 0xC4 0x0B.
      {std::string("\x01\x03\x00\x00\x00\x02", 6), 0xC40B},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Crc16::CalculateCrc16(c.bytes), c.crc);
  }
  // Entries as printed in the Modbus tables.
  EXPECT_EQ(Crc16::_auchCRCHi[1], 0xC1);
  EXPECT_EQ(Crc16::_auchCRCHi[255], 0x40);
  EXPECT_EQ(Crc16::_auchCRCLo[1], 0xC0);
  EXPECT_EQ(Crc16::_auchCRCLo[2], 0xC1);
  EXPECT_EQ(Crc16::_auchCRCLo[255], 0x40);
}

}  // namespace
