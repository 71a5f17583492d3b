#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Node.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {

// Makes tweens in the running app: each plays at once, from the target's value when it starts
// to `end` over `duration` seconds with the default easing (quadratic ease-out), and is killed
// when it completes; the returned tween's settings change that. Node tweens are linked to their
// node and die with it.
class Tweens {
 public:
  // Any float, glm vector or glm::quat value.
  template <class T>
  static ValueTween<T>& To(typename ValueTween<T>::Getter getter,
                           typename ValueTween<T>::Setter setter, T end, float duration) {
    return TweenManager::Current().Add(
        std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
  }

  // Placement of a node.
  static Vec3Tween& Move(Node& node, glm::vec3 end, float duration);  // world position
  static Vec3Tween& LocalMove(Node& node, glm::vec3 end, float duration);
  static FloatTween& LocalMoveY(Node& node, float end, float duration);
  // The anchored position of an interface node.
  static Vec2Tween& AnchorPos(Node& node, glm::vec2 end, float duration);
  static FloatTween& AnchorPosY(Node& node, float end, float duration);
  static Vec3Tween& Scale(Node& node, glm::vec3 end, float duration);
  // The local rotation, the shorter way round.
  static QuatTween& LocalRotate(Node& node, glm::quat end, float duration);
  // The local Euler angles in degrees, each turned the whole way: (0, 360, 0) is a full turn.
  static Vec3Tween& LocalRotateEuler(Node& node, glm::vec3 endDegrees, float duration);
  // The world position, along a Catmull-Rom path from where the node is through `points`.
  static PathTween& Path(Node& node, std::vector<glm::vec3> points, float duration,
                         int subdivisionsPerSegment = 10);

  // Types `text` in through `set`, from empty to whole; link it to the label it writes.
  static TextTween& Text(TextTween::Setter set, std::string text, float duration,
                         ScrambleMode scramble = ScrambleMode::None, bool richText = true);
};

}  // namespace engine
