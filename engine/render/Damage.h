#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/PixelRect.h"

namespace engine {

// The output pixels that may differ between one frame and the next, found from what each frame
// shows item by item in draw order, as a few rectangles to redraw; it knows nothing of how the
// items are drawn. An item that changed its look or bounds, came, went or changed places in the
// order damages its old and new bounds; a change wholly under opaque items above it that stay
// as they were damages nothing; a rectangle to redraw never cuts through an item that must be
// drawn whole.
class Damage {
 public:
  // One item as a frame shows it.
  struct Item {
    // Names the item for as long as it lives.
    uint64_t key = 0;
    // Changes whenever what it draws changes.
    uint64_t look = 0;
    // Every pixel it may touch.
    PixelRect bounds;
    // Rectangles it covers opaquely (what lies under them does not show), clipped to `clip`
    // when `clipped`; none when null. Must stay valid until the next frame ends or the canvas
    // changes.
    const std::vector<PixelRect>* opaque = nullptr;
    bool clipped = false;
    PixelRect clip;
  };

  // The output's pixels: damage is clipped to them. A change damages all of them and forgets
  // the last frame.
  void SetCanvas(const PixelRect& canvas);
  const PixelRect& Canvas() const { return canvas_; }
  // A new frame, its items added in draw order; an item that a rectangle to redraw must take
  // whole or not at all (drawn whole or not at all) is marked so.
  void Begin();
  void Add(const Item& item, bool whole = false);
  // Ends the frame: adds what differs from the frame before when `changed` (a frame that draws
  // exactly what the one before drew is not compared).
  void End(bool changed);
  // All of the canvas is damaged.
  void All();
  // The damage since it was last taken, merged into a few rectangles inside the canvas; then
  // there is none.
  std::vector<PixelRect> Take();
  // Whether the item of the last frame lies wholly under opaque items above it.
  bool Hidden(uint64_t key) const;

 private:
  void Compare();
  // The items of `list` with opaque rectangles (those `steady` marks, or all), in order.
  static std::vector<size_t> Covering(const std::vector<Item>& list,
                                      const std::vector<bool>* steady);
  static bool Covered(const PixelRect& r, const std::vector<Item>& list, size_t from,
                      const std::vector<size_t>& covering);
  static void Subtract(const PixelRect& a, const PixelRect& b, std::vector<PixelRect>& out);
  static std::vector<bool> LongestRising(const std::vector<size_t>& values);
  bool TakeWholes(std::vector<PixelRect>& rects) const;
  static void Merge(std::vector<PixelRect>& out);

  PixelRect canvas_;
  // The items of the last frame and of the one being added, and where each item of the last
  // frame is in it.
  std::vector<Item> shown;
  std::vector<Item> showing;
  std::unordered_map<uint64_t, size_t> shownAt;
  std::vector<PixelRect> damage;
  // The bounds of the items of the frame being added that a rectangle must not cut through.
  std::vector<PixelRect> wholes;
};

}  // namespace engine
