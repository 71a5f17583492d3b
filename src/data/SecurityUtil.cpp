/*
 * Scrambles bytes in place; the key restarts with each buffer, so pass a file whole.
 */
#include "data/SecurityUtil.h"

#include "data/TableScramble.h"

std::string& SecurityUtil::Xor(std::string& buffer) {
  for (size_t i = 0; i < buffer.size(); ++i) {
    buffer[i] = static_cast<char>(static_cast<unsigned char>(buffer[i]) ^
                                  kTableScramble[i % kTableScramble.size()]);
  }
  return buffer;
}
