#pragma once

#include <cstdint>

namespace engine {

class Context;

// An opaque colour, 8 bits a channel.
struct BackgroundColor {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

// The colour under everything drawn and of the bars around the picture in a window. The game
// hands it over at start (GameEntry); a context that was given none, or no context, has black.
BackgroundColor Background();
void SetBackground(Context& context, BackgroundColor color);

}  // namespace engine
