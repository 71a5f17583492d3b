/*
 * Packs glyph pictures into shared alpha textures, left to right on shelves that stack downwards.
 * Place looks up the page asked for, tries its current shelf, then a new shelf, then a taller
 * texture, and at last a fresh page from AddPage. pages_ stays in order of age, so AddPage drops
 * from the front and Newest reads the back.
 */
#include "engine/render/GlyphPages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "SDL.h"

#include "engine/app/Context.h"

namespace engine {
namespace {

constexpr int kPadding = 1;

}  // namespace

GlyphPages& GlyphPages::Instance() {
  Context& context = Context::Running();
  return context.Make(context.glyphs);
}

uint64_t GlyphPages::Newest() {
  if (pages_.empty())
    AddPage();
  return pages_.back().serial;
}

GlyphPages::Page& GlyphPages::AddPage() {
  // A loop rather than one test, because SetAreaScale can lower the limit while more pages than
  // that are held.
  while (pages_.size() >= maxPages_) {
    // Over budget: the oldest page goes, and the texts on it are laid out again.
    pages_.erase(pages_.begin());
    ++generation_;
  }
  pages_.push_back({nextSerial_++, Texture::CreateAlpha(kPageWidth, kFirstHeight)});
  return pages_.back();
}

GlyphPages::Page* GlyphPages::Find(uint64_t page) {
  auto it =
      std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.serial == page; });
  return it == pages_.end() ? nullptr : &*it;
}

// A taller copy of the page; the old texture stays valid for whoever still holds it.
bool GlyphPages::Grow(Page& page, int neededHeight) {
  int height = page.texture->Height();
  // Heights double from 128, so a need of 300 rows gives 512.
  while (height < neededHeight && height < kMaxHeight)
    height *= 2;
  if (height < neededHeight)
    return false;
  std::shared_ptr<Texture> taller = Texture::CreateAlpha(kPageWidth, height);
  if (!taller)
    return false;
  const SDL_Surface* from = page.texture->Surface();
  SDL_Surface* to = taller->Surface();
  // Copied row by row, as the two surfaces may differ in pitch; a pixel is one byte, so the width
  // is also the byte count.
  for (int y = 0; y < from->h; ++y) {
    std::memcpy(static_cast<uint8_t*>(to->pixels) + y * to->pitch,
                static_cast<const uint8_t*>(from->pixels) + y * from->pitch,
                static_cast<size_t>(from->w));
  }
  page.texture = std::move(taller);
  ++generation_;
  return true;
}

bool GlyphPages::Place(uint64_t serial, int w, int h, Slot& slot) {
  if (w + kPadding > kPageWidth || h + kPadding > kMaxHeight)
    return false;
  Page* page = Find(serial);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (page != nullptr) {
      // The shelf is worked out in locals, so a picture that does not fit leaves the page's shelf
      // as it was.
      int x = page->shelfX;
      int y = page->shelfY;
      int shelfHeight = page->shelfHeight;
      // With the shelf at x = 500, a picture 20 wide would need 521 of 512 columns, so it starts a
      // new shelf below the tallest picture of this one.
      if (x + w + kPadding > kPageWidth) {
        y += shelfHeight;
        x = 0;
        shelfHeight = 0;
      }
      const int bottom = y + h + kPadding;
      if (bottom <= page->texture->Height() || Grow(*page, bottom)) {
        page->shelfX = x + w + kPadding;
        page->shelfY = y;
        page->shelfHeight = std::max(shelfHeight, h + kPadding);
        slot = {page->serial, x, y};
        return true;
      }
    }
    // AddPage changes pages_, which can invalidate the old pointer; the second attempt uses the
    // new page.
    page = &AddPage();
  }
  return false;
}

std::shared_ptr<Texture> GlyphPages::PageTexture(uint64_t serial) const {
  for (const Page& page : pages_) {
    if (page.serial == serial)
      return page.texture;
  }
  return nullptr;
}

void GlyphPages::SetAreaScale(float scale) {
  // A scale of 2.25 allows ceil(6.75) = 7 pages; 1 or less keeps 3.
  maxPages_ =
      std::max(kMaxPages, static_cast<size_t>(std::ceil(kMaxPages * std::max(scale, 0.0f))));
}

void GlyphPages::Clear() {
  // nextSerial_ carries on, so a serial handed out before this matches no later page.
  pages_.clear();
  ++generation_;
}

size_t GlyphPages::ByteSize() const {
  size_t bytes = 0;
  for (const Page& page : pages_)
    bytes += page.texture->ByteSize();
  return bytes;
}

}  // namespace engine
