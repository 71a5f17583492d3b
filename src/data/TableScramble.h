#pragma once

#include <array>
#include <cstdint>

// The 22 bytes that every table file is XOR-ed with, byte i of the file with entry i mod 22.
// The reader and the table tool share this one constant; changing it makes every shipped table
// unreadable until the tables are rebuilt.
inline constexpr std::array<std::uint8_t, 22> kTableScramble = {
    0x5A, 0x3C, 0x91, 0xE7, 0x2D, 0x68, 0xB4, 0x1F, 0xC3, 0x76, 0x0E,
    0x9B, 0x42, 0xD8, 0x25, 0xAF, 0x63, 0xF1, 0x8C, 0x37, 0xEA, 0x54};
