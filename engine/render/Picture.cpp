/*
 * Keeps a surface and the software renderer that draws into it, and repaints chosen rectangles of
 * it. Redraw takes the damage collected by the Renderer and passes each rectangle to DrawInside,
 * which lays the background where needed and then draws the frame over it. RedrawAll does the same
 * with one rectangle the size of the surface. Both flush at the end, so the surface's pixels can
 * be read afterwards.
 */
#include "engine/render/Picture.h"

#include <algorithm>

#include "SDL.h"

#include "engine/object/Node.h"
#include "engine/render/Background.h"
#include "engine/render/Renderer.h"

namespace engine {

std::unique_ptr<Picture> Picture::Create(std::string& error) {
  std::unique_ptr<Picture> picture(new Picture());
  if (!picture->Resize(static_cast<int>(kDesignCanvasSize.x), static_cast<int>(kDesignCanvasSize.y),
                       error))
    return nullptr;
  return picture;
}

uint32_t Picture::Format() {
  return SDL_PIXELFORMAT_ARGB8888;
}

bool Picture::Resize(int width, int height, std::string& error) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The same size keeps the surface, its pixels and the list of redrawn rectangles.
  if (surface_ != nullptr && surface_->w == width && surface_->h == height)
    return true;
  // The new pair is made in full before the old one is released, so a failure leaves the picture
  // usable.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, Format());
  SDL_Renderer* drawer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (drawer == nullptr) {
    error = std::string("cannot make the picture: ") + SDL_GetError();
    if (surface != nullptr)
      SDL_FreeSurface(surface);
    return false;
  }
  // The renderer draws into the surface, so it is destroyed first.
  if (drawer_ != nullptr)
    SDL_DestroyRenderer(drawer_);
  if (surface_ != nullptr)
    SDL_FreeSurface(surface_);
  surface_ = surface;
  drawer_ = drawer;
  redrawn_.clear();
  return true;
}

int Picture::Width() const {
  return surface_->w;
}

int Picture::Height() const {
  return surface_->h;
}

Picture::~Picture() {
  if (drawer_ != nullptr)
    SDL_DestroyRenderer(drawer_);
  if (surface_ != nullptr)
    SDL_FreeSurface(surface_);
}

void Picture::DrawInside(Renderer& renderer, const PixelRect& region) {
  // The background is opaque: no blending, which costs several times a plain fill. Where an
  // opaque copy covers the region it is not needed at all.
  if (!renderer.Covers(region)) {
    SDL_SetRenderDrawBlendMode(drawer_, SDL_BLENDMODE_NONE);
    const BackgroundColor background = Background();
    SDL_SetRenderDrawColor(drawer_, background.r, background.g, background.b, 255);
    const SDL_Rect r{region.x, region.y, region.w, region.h};
    // No clip rectangle cuts this fill: Renderer::Draw removes its own before it returns.
    SDL_RenderFillRect(drawer_, &r);
  }
  SDL_SetRenderDrawBlendMode(drawer_, SDL_BLENDMODE_BLEND);
  renderer.Draw(drawer_, region);
}

const std::vector<PixelRect>& Picture::Redraw(Renderer& renderer) {
  redrawn_ = renderer.TakeDamage();
  for (const PixelRect& region : redrawn_)
    DrawInside(renderer, region);
  // SDL may queue draw calls; until the flush the surface can lack some of them.
  SDL_RenderFlush(drawer_);
  return redrawn_;
}

void Picture::RedrawAll(Renderer& renderer) {
  // The result is dropped on purpose: everything is drawn here, so the next Redraw need not repeat
  // that damage.
  renderer.TakeDamage();
  redrawn_.assign(1, {0, 0, surface_->w, surface_->h});
  DrawInside(renderer, redrawn_.front());
  SDL_RenderFlush(drawer_);
}

}  // namespace engine
