#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"

namespace engine {

// Moves a position along a Catmull-Rom path from where the target stands when the tween starts
// through `points`, at constant speed (the easing shapes the speed over time).
class PathTween final : public TweenOf<PathTween> {
 public:
  using Getter = std::function<glm::vec3()>;
  using Setter = std::function<void(const glm::vec3&)>;

  PathTween(Getter getter, Setter setter, std::vector<glm::vec3> points, float duration,
            int subdivisions);

 private:
  void Startup() override;
  void Apply(float t) override;

  Getter getter_;
  Setter setter_;
  std::vector<glm::vec3> points_;
  int subdivisions_ = 1;
  CatmullRomPath path_;
};

}  // namespace engine
