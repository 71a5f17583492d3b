#include "Palette.h"

// Lightness falls steadily from 2 to 2048 (OKLCH 0.95 -> 0.46) while the hue turns, so tiles stay
// apart in greyscale; the hues and chromas are placed so that every two faces stay apart for
// every kind of colour vision too (quorvix-art --palette prints how far).
const std::vector<TileFace>& TileFaces() {
  static const std::vector<TileFace> faces = {
      {2, "#FEF2AF", false},   {4, "#D1ED69", false},   {8, "#9EE2B5", false},
      {16, "#2EE6E6", false},  {32, "#57BFEA", false},  {64, "#6F9BFF", false},
      {128, "#A87FC9", false}, {256, "#C871A1", false}, {512, "#C23F79", true},
      {1024, "#C42F33", true}, {2048, "#8E3E01", true},
  };
  return faces;
}
