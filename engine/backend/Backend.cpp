#include "engine/backend/Backend.h"

#include "SDL.h"

#include "engine/object/Node.h"

namespace engine {

void Backend::DrawCanvas(SDL_Renderer* renderer) const {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawColor(renderer, 28, 32, 48, 255);
  const SDL_Rect canvas{0, 0, static_cast<int>(kDesignCanvasSize.x),
                        static_cast<int>(kDesignCanvasSize.y)};
  SDL_RenderFillRect(renderer, &canvas);
  if (draw_)
    draw_(renderer);
}

}  // namespace engine
