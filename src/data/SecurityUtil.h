#pragma once

#include <string>

// The table files' scramble. Applying it twice gives back the original bytes.
class SecurityUtil {
 public:
  // XORs byte i of `buffer` with kTableScramble[i mod 22], in place; returns `buffer`.
  static std::string& Xor(std::string& buffer);
};
