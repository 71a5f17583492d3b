/*
 * Takes one 64-bit set of flags through its changes, each step starting from the value the one
 * before returned.
 */
#include "player/GameFlag.h"

#include <gtest/gtest.h>

namespace {

TEST(GameFlagTest, FlagsAreSetClearedAndTestedByAnyBit) {
  GameFlag flag(0b0001);
  EXPECT_EQ(flag.AddFlag(0b0110), 0b0111);
  EXPECT_EQ(flag.RemoveFlag(0b0011), 0b0100);
  // False adds the bits and true removes them; bit 62 needs the full width.
  EXPECT_EQ(flag.ModifyFlag(false, int64_t{1} << 62), (int64_t{1} << 62) | 0b0100);
  EXPECT_EQ(flag.ModifyFlag(true, 0b0100), int64_t{1} << 62);
  EXPECT_TRUE(flag.HasFlag((int64_t{1} << 62) | 0b1));
  EXPECT_FALSE(flag.HasFlag(0b1));
}

}  // namespace
