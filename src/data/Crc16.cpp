#include "data/Crc16.h"

namespace {

// Entry i of the reflected CRC-16 table (polynomial 0xA001). The Modbus "high" table holds the
// low bytes of these entries and the "low" table their high bytes.
constexpr uint16_t ReflectedEntry(unsigned i) {
  uint16_t crc = static_cast<uint16_t>(i);
  for (int bit = 0; bit < 8; ++bit) {
    crc = static_cast<uint16_t>((crc & 1u) != 0 ? (crc >> 1) ^ 0xA001u : crc >> 1);
  }
  return crc;
}

constexpr std::array<uint8_t, 256> MakeTable(int shift) {
  std::array<uint8_t, 256> table{};
  for (unsigned i = 0; i < table.size(); ++i) {
    table[i] = static_cast<uint8_t>(ReflectedEntry(i) >> shift);
  }
  return table;
}

}  // namespace

const std::array<uint8_t, 256> Crc16::_auchCRCHi = MakeTable(0);
const std::array<uint8_t, 256> Crc16::_auchCRCLo = MakeTable(8);

uint16_t Crc16::CalculateCrc16(std::string_view buffer) {
  uint8_t hi = 0xFF;
  uint8_t lo = 0xFF;
  for (const char c : buffer) {
    const uint8_t index = hi ^ static_cast<uint8_t>(c);
    hi = lo ^ _auchCRCHi[index];
    lo = _auchCRCLo[index];
  }
  return static_cast<uint16_t>(hi << 8 | lo);
}
