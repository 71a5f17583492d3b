#include "engine/render/Damage.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace engine {

void Damage::SetCanvas(const PixelRect& canvas) {
  if (canvas == canvas_)
    return;
  canvas_ = canvas;
  // The last frame's items were in other pixels, and their opaque rectangles go with them.
  shown.clear();
  shownAt.clear();
  All();
}

void Damage::Begin() {
  showing.clear();
  wholes.clear();
}

void Damage::Add(const Item& item, bool whole) {
  if (item.bounds.Empty())
    return;
  showing.push_back(item);
  if (whole)
    wholes.push_back(item.bounds);
}

void Damage::End(bool changed) {
  if (changed)
    Compare();
  // Damage nobody takes (a frame drawn whole each time) stays one rectangle.
  if (damage.size() > 256)
    damage.assign(
        1, std::accumulate(damage.begin(), damage.end(), PixelRect{},
                           [](const PixelRect& a, const PixelRect& b) { return a.Union(b); }));
  shown.swap(showing);
  if (changed) {
    shownAt.clear();
    for (size_t i = 0; i < shown.size(); ++i)
      shownAt.emplace(shown[i].key, i);
  }
}

void Damage::All() {
  damage.assign(1, canvas_);
}

bool Damage::Hidden(uint64_t key) const {
  const auto it = shownAt.find(key);
  return it != shownAt.end() &&
         Covered(shown[it->second].bounds, shown, it->second + 1, Covering(shown, nullptr));
}

std::vector<size_t> Damage::Covering(const std::vector<Item>& list,
                                     const std::vector<bool>* steady) {
  std::vector<size_t> covering;
  for (size_t k = 0; k < list.size(); ++k) {
    if (list[k].opaque != nullptr && !list[k].opaque->empty() &&
        (steady == nullptr || (*steady)[k]))
      covering.push_back(k);
  }
  return covering;
}

// Adds to the damage what differs between the frame shown and the one about to be: the old and
// new bounds of every item that changed its look or bounds, came or went, or changed places
// in the order with another item. Of the items both frames show, the longest run that kept
// its order stays put; the others moved (one item brought to the front moves alone). A change
// wholly under opaque items above it that stay as they were is left out: nothing of it shows.
void Damage::Compare() {
  std::vector<size_t> matched(showing.size(), SIZE_MAX);
  std::vector<bool> kept(shown.size(), false);
  std::vector<size_t> order;  // old positions of the matched items, in the new order
  for (size_t i = 0; i < showing.size(); ++i) {
    if (auto it = shownAt.find(showing[i].key); it != shownAt.end()) {
      matched[i] = it->second;
      kept[it->second] = true;
      order.push_back(it->second);
    }
  }
  const std::vector<bool> staying = LongestRising(order);
  // Items drawn alike in both frames, in the same order with the others that stay: what they
  // hide stays hidden.
  std::vector<bool> steadyNow(showing.size(), false);
  std::vector<bool> steadyBefore(shown.size(), false);
  for (size_t i = 0, rank = 0; i < showing.size(); ++i) {
    if (matched[i] == SIZE_MAX)
      continue;
    const Item& before = shown[matched[i]];
    if (before.look == showing[i].look && before.bounds == showing[i].bounds && staying[rank])
      steadyNow[i] = steadyBefore[matched[i]] = true;
    ++rank;
  }
  // A change wholly under steady opaque items above it shows nowhere.
  const std::vector<size_t> coveringNow = Covering(showing, &steadyNow);
  const std::vector<size_t> coveringBefore = Covering(shown, &steadyBefore);
  const auto addNow = [&](const PixelRect& r, size_t at) {
    if (!Covered(r, showing, at + 1, coveringNow))
      damage.push_back(r);
  };
  const auto addBefore = [&](const PixelRect& r, size_t at) {
    if (!Covered(r, shown, at + 1, coveringBefore))
      damage.push_back(r);
  };
  for (size_t j = 0; j < shown.size(); ++j) {
    if (!kept[j])
      addBefore(shown[j].bounds, j);  // gone
  }
  for (size_t i = 0; i < showing.size(); ++i) {
    if (matched[i] == SIZE_MAX) {
      addNow(showing[i].bounds, i);  // new
    } else if (!steadyNow[i]) {
      addBefore(shown[matched[i]].bounds, matched[i]);
      addNow(showing[i].bounds, i);
    }
  }
}

// Whether the opaque rectangles of the items of `list` that `covering` names (in order) from
// `from` on cover all of `r`: what lies under it is hidden.
bool Damage::Covered(const PixelRect& r, const std::vector<Item>& list, size_t from,
                     const std::vector<size_t>& covering) {
  constexpr size_t kMostPieces = 32;
  auto next = std::lower_bound(covering.begin(), covering.end(), from);
  if (next == covering.end())
    return false;
  std::vector<PixelRect> left{r};
  for (; next != covering.end() && !left.empty(); ++next) {
    const Item& above = list[*next];
    if (!above.bounds.Overlaps(r))
      continue;
    for (const PixelRect& opaque : *above.opaque) {
      const PixelRect cover = above.clipped ? opaque.Intersect(above.clip) : opaque;
      if (!cover.Overlaps(r))
        continue;
      std::vector<PixelRect> rest;
      for (const PixelRect& piece : left)
        Subtract(piece, cover, rest);
      left.swap(rest);
      if (left.empty() || left.size() > kMostPieces)
        break;
    }
    if (left.size() > kMostPieces)
      return false;
  }
  return left.empty();
}

// The parts of `a` outside `b`, as up to four rectangles.
void Damage::Subtract(const PixelRect& a, const PixelRect& b, std::vector<PixelRect>& out) {
  const PixelRect in = a.Intersect(b);
  if (in.Empty()) {
    out.push_back(a);
    return;
  }
  const PixelRect pieces[] = {{a.x, a.y, a.w, in.y - a.y},
                              {a.x, in.Bottom(), a.w, a.Bottom() - in.Bottom()},
                              {a.x, in.y, in.x - a.x, in.h},
                              {in.Right(), in.y, a.Right() - in.Right(), in.h}};
  for (const PixelRect& piece : pieces) {
    if (!piece.Empty())
      out.push_back(piece);
  }
}

// Which elements belong to one longest strictly rising subsequence.
std::vector<bool> Damage::LongestRising(const std::vector<size_t>& values) {
  std::vector<bool> in(values.size(), false);
  // Already in order, as nearly every frame is.
  if (std::is_sorted(values.begin(), values.end())) {
    in.assign(values.size(), true);
    return in;
  }
  std::vector<size_t> tails;  // index of the smallest tail of each length
  std::vector<size_t> before(values.size(), SIZE_MAX);
  for (size_t i = 0; i < values.size(); ++i) {
    const auto at = std::lower_bound(tails.begin(), tails.end(), values[i],
                                     [&](size_t t, size_t v) { return values[t] < v; });
    if (at != tails.begin())
      before[i] = *(at - 1);
    if (at == tails.end())
      tails.push_back(i);
    else
      *at = i;
  }
  for (size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = before[i])
    in[i] = true;
  return in;
}

// The damage clipped to the canvas and merged into a few rectangles; then no damage.
std::vector<PixelRect> Damage::Take() {
  std::vector<PixelRect> out;
  for (const PixelRect& r : damage) {
    const PixelRect inside = r.Intersect(canvas_);
    if (!inside.Empty())
      out.push_back(inside);
  }
  damage.clear();
  if (out.size() > 64)
    out.assign(1,
               std::accumulate(out.begin(), out.end(), PixelRect{},
                               [](const PixelRect& a, const PixelRect& b) { return a.Union(b); }));
  // SDL draws some things differently when a clip cuts through them (it stretches a copy
  // from the clipped part): a rectangle that reaches into one takes all of it.
  for (int round = 0;; ++round) {
    Merge(out);
    if (!TakeWholes(out))
      break;
    if (round == 8) {
      out.assign(1, canvas_);
      break;
    }
  }
  return out;
}

// Widens every rectangle that reaches into a part drawn whole to take all of it; whether any
// was widened.
bool Damage::TakeWholes(std::vector<PixelRect>& rects) const {
  bool widened = false;
  for (PixelRect& rect : rects) {
    for (const PixelRect& whole : wholes) {
      if (rect.Overlaps(whole) && !rect.Contains(whole)) {
        rect = rect.Union(whole).Intersect(canvas_);
        widened = true;
      }
    }
  }
  return widened;
}

// Rectangles that overlap, or whose union costs little more than both, become one; a few
// large rectangles draw faster than many small ones, each of which walks every batch.
void Damage::Merge(std::vector<PixelRect>& out) {
  constexpr size_t kMostRects = 12;
  bool merged = true;
  while (merged && !out.empty()) {
    merged = false;
    for (size_t i = 0; i < out.size() && !merged; ++i) {
      for (size_t j = i + 1; j < out.size(); ++j) {
        const PixelRect both = out[i].Union(out[j]);
        const long long extra = both.Area() - out[i].Area() - out[j].Area();
        if (out[i].Overlaps(out[j]) || extra <= 4096 || out.size() > kMostRects) {
          out[i] = both;
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
  }
}

}  // namespace engine
