/*
 * Redraws the picture through the set function, if any, and returns its redrawn rectangles.
 */
#include "engine/backend/Backend.h"

namespace engine {

const std::vector<PixelRect>& Backend::DrawPicture() {
  if (draw_)
    draw_(*picture_);
  return picture_->Redrawn();
}

}  // namespace engine
