#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// CRC-16/MODBUS by the Modbus lookup tables, returned with its two bytes swapped: the bytes
// "123456789" give 0x374B (the catalogued check value is 0x4B37); no bytes give 0xFFFF.
class Crc16 {
 public:
  static uint16_t CalculateCrc16(std::string_view buffer);

  // The Modbus tables of high-order and low-order bytes, as published with the routine.
  static const std::array<uint8_t, 256> _auchCRCHi;
  static const std::array<uint8_t, 256> _auchCRCLo;
};
