#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "data/slotsData.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"

namespace engine {
class ComponentRegistry;
}

// One reel: a strip behind a mask that scrolls upwards, carrying three recycled images. The strip
// is a column of symbol places 0, 1, 2, ... downwards from the first image; as it scrolls, the
// image that has left above moves three places down, so the three cover the places in view.
// Place p shows the row of id (p mod picCount) + 1; a roll ends with the drawn row at place 0's
// spot when picCount divides 3 × minCicle.
class SlotsItem : public engine::Component {
 public:
  // The kind, with the fields its template may set.
  static void Register(engine::ComponentRegistry& registry);
  // Top to bottom, evenly spaced (template).
  std::vector<engine::Handle<engine::Image>> picList;
  int minCicle = 8;

  int currIndex = 0;
  float initY = 0;
  engine::Handle<engine::Node> rectTran;
  std::vector<glm::vec2> initPos;
  engine::Handle<engine::FloatTween> tweener;
  int childPos = 0;
  // Called once when the roll under way comes to rest: how the reel reports to its window.
  std::function<void()> onRollEnd;
  float itemHeight = 0;
  int picCount = 0;

  // Reads the strip, its images and the table; lays out step 0.
  void OnCreate() override;

  // Rolls to `data`'s symbol over 1 s, then calls `rollEnd`; a later roll restarts from the
  // strip's first start.
  void Show(const slotsEntity& data, int pos, std::function<void()> rollEnd);
  void CheckPosAndImg();
  // Places the images on places n, n + 1, n + 2 with their sprites.
  void SetPosAndImg(int newIndex);
  void Reset() { currIndex = 0; }

 private:
  void OnRollEnd();
};
