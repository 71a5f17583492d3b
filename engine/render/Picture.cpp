#include "engine/render/Picture.h"

#include "SDL.h"

#include "engine/object/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

std::unique_ptr<Picture> Picture::Create(std::string& error) {
  std::unique_ptr<Picture> picture(new Picture());
  picture->surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kDesignCanvasSize.x),
                                                     static_cast<int>(kDesignCanvasSize.y), 32,
                                                     SDL_PIXELFORMAT_RGBA32);
  if (picture->surface_ != nullptr)
    picture->drawer_ = SDL_CreateSoftwareRenderer(picture->surface_);
  if (picture->drawer_ == nullptr) {
    error = std::string("cannot make the canvas picture: ") + SDL_GetError();
    return nullptr;
  }
  return picture;
}

Picture::~Picture() {
  if (drawer_ != nullptr)
    SDL_DestroyRenderer(drawer_);
  if (surface_ != nullptr)
    SDL_FreeSurface(surface_);
}

void Picture::DrawInside(Renderer& renderer, const PixelRect& region) {
  // The background is opaque: no blending, which costs several times a plain fill.
  SDL_SetRenderDrawBlendMode(drawer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(drawer_, kBackgroundColor.r, kBackgroundColor.g, kBackgroundColor.b, 255);
  const SDL_Rect r{region.x, region.y, region.w, region.h};
  SDL_RenderFillRect(drawer_, &r);
  SDL_SetRenderDrawBlendMode(drawer_, SDL_BLENDMODE_BLEND);
  renderer.Draw(drawer_, region);
}

const std::vector<PixelRect>& Picture::Redraw(Renderer& renderer) {
  redrawn_ = renderer.TakeDamage();
  for (const PixelRect& region : redrawn_)
    DrawInside(renderer, region);
  SDL_RenderFlush(drawer_);
  return redrawn_;
}

void Picture::RedrawAll(Renderer& renderer) {
  renderer.TakeDamage();
  redrawn_.assign(1, {0, 0, surface_->w, surface_->h});
  DrawInside(renderer, redrawn_.front());
  SDL_RenderFlush(drawer_);
}

}  // namespace engine
