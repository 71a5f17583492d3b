#pragma once

// The kind of a tile. A number kind's value is its face value; the game computes on these values.
enum class DetailType : int {
  Number2 = 2,
  Number4 = 4,
  Number8 = 8,
  Number16 = 16,
  Number32 = 32,
  Number64 = 64,
  Number128 = 128,
  Number256 = 256,
  Number512 = 512,
  Number1024 = 1024,
  Number2048 = 2048,
  Dollar = 10000,
};

// Whether `value` is one of the kinds above.
constexpr bool IsDetailType(int value) {
  if (value == static_cast<int>(DetailType::Dollar))
    return true;
  if (value < 2 || value > static_cast<int>(DetailType::Number2048))
    return false;
  return (value & (value - 1)) == 0;
}
