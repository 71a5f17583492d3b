/*
 * Builds the path when the tween starts, with the target's position at that moment as first
 * waypoint, and then looks up each eased fraction on it.
 */
#include "engine/tween/PathTween.h"

namespace engine {

PathTween::PathTween(Getter getter, Setter setter, std::vector<glm::vec3> points, float duration,
                     int subdivisions)
    : TweenOf(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      points_(std::move(points)),
      subdivisions_(subdivisions) {}

void PathTween::Startup() {
  std::vector<glm::vec3> waypoints;
  waypoints.reserve(points_.size() + 1);
  waypoints.push_back(getter_());
  waypoints.insert(waypoints.end(), points_.begin(), points_.end());
  path_ = CatmullRomPath(waypoints, subdivisions_);
}

void PathTween::Apply(float t) {
  // PointAt clamps, so fractions beyond [0, 1] from Elastic or Back hold at the path's ends.
  setter_(path_.PointAt(t));
}

}  // namespace engine
