#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// The alpha-only pages that glyph pictures are packed into, in shelves. A page starts small and
// grows taller as it fills; a full page is followed by a new one, and past the memory budget the
// oldest page is dropped. Whenever texture coordinates of placed glyphs change (a page grew or
// was dropped) the generation rises: whoever keeps glyph coordinates lays out again.
class GlyphPages {
 public:
  // Where a picture was placed: the page's serial (never 0) and the pixel corner.
  struct Slot {
    uint64_t page = 0;
    int x = 0;
    int y = 0;
  };

  static constexpr int kPageWidth = 512;
  static constexpr int kFirstHeight = 128;
  static constexpr int kMaxHeight = 512;
  // Pages kept at the design size; a larger output keeps more (see SetAreaScale).
  static constexpr size_t kMaxPages = 3;

  // The current context's pages.
  static GlyphPages& Instance();

  // The page new layouts start on (made when there is none).
  uint64_t Newest();
  // Places a w x h picture on page `page`, or on a new page when that one is full or gone;
  // false when the picture is larger than a page.
  bool Place(uint64_t page, int w, int h, Slot& slot);
  // The page's texture; nullptr once it is dropped.
  std::shared_ptr<Texture> PageTexture(uint64_t page) const;
  uint64_t Generation() const { return generation_; }
  // Drops every page.
  void Clear();
  // Output pixels per design pixel that glyphs are drawn at: the budget grows with it, so a
  // screen's text still fits when drawn larger.
  void SetAreaScale(float scale);
  size_t MaxPages() const { return maxPages_; }
  // Pixels of all pages in main memory.
  size_t ByteSize() const;
  size_t PageCount() const { return pages_.size(); }

 private:
  struct Page {
    uint64_t serial = 0;
    std::shared_ptr<Texture> texture;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
  };

  Page& AddPage();
  Page* Find(uint64_t page);
  bool Grow(Page& page, int neededHeight);

  std::vector<Page> pages_;
  size_t maxPages_ = kMaxPages;
  uint64_t nextSerial_ = 1;
  uint64_t generation_ = 1;
};

}  // namespace engine
