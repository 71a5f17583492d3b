/*
 * Builds tweens for a node's placement and for typed text, and adds them to the current
 * TweenManager, which owns them. Each placement function gives NodeTween one function that reads
 * the value and one that writes it; NodeTween wraps both in handle-checked closures, makes the
 * tween through Tweens::To and links it to the node. Path makes its own tween type but uses the
 * same closures and link, while Text works through the caller's setter alone.
 */
#include "engine/tween/Tweens.h"

#include <functional>

namespace engine {
namespace {

// Reads and writes one placement value of a node through a handle, so nothing touches a node
// that is gone.
template <class T, class Get>
std::function<T()> NodeGetter(Handle<Node> handle, Get get) {
  // The handle is looked up on each call, not once at creation. When the node is gone the result
  // is T{}, for example 0 for a float.
  return [handle, get] {
    const Node* target = handle.Get();
    return target != nullptr ? get(*target) : T{};
  };
}

template <class T, class Set>
std::function<void(const T&)> NodeSetter(Handle<Node> handle, Set set) {
  return [handle, set](const T& value) {
    if (Node* target = handle.Get())
      set(*target, value);
  };
}

// A tween of one placement value of `node`, linked to it.
template <class T, class Get, class Set>
ValueTween<T>& NodeTween(Node& node, T end, float duration, Get get, Set set) {
  // T is deduced from `end`, so a float end makes a FloatTween and a vec3 end a Vec3Tween.
  ValueTween<T>& tween =
      Tweens::To<T>(NodeGetter<T>(&node, get), NodeSetter<T>(&node, set), end, duration);
  tween.SetLink(node);
  return tween;
}

const auto kGetWorldPosition = [](const Node& n) { return n.WorldPosition(); };
const auto kSetWorldPosition = [](Node& n, const glm::vec3& v) { n.SetWorldPosition(v); };

}  // namespace

Vec3Tween& Tweens::Move(Node& node, glm::vec3 end, float duration) {
  return NodeTween(node, end, duration, kGetWorldPosition, kSetWorldPosition);
}

Vec3Tween& Tweens::LocalMove(Node& node, glm::vec3 end, float duration) {
  return NodeTween(
      node, end, duration, [](const Node& n) { return n.LocalPosition(); },
      [](Node& n, const glm::vec3& v) { n.SetLocalPosition(v); });
}

FloatTween& Tweens::LocalMoveY(Node& node, float end, float duration) {
  return NodeTween(
      node, end, duration, [](const Node& n) { return n.LocalPosition().y; },
      [](Node& n, const float& y) {
        // The whole position is read again at each write, so x and z keep whatever other code or
        // another tween gave them since the last step.
        glm::vec3 position = n.LocalPosition();
        position.y = y;
        n.SetLocalPosition(position);
      });
}

Vec2Tween& Tweens::AnchorPos(Node& node, glm::vec2 end, float duration) {
  return NodeTween(
      node, end, duration, [](const Node& n) { return n.AnchoredPosition(); },
      [](Node& n, const glm::vec2& v) { n.SetAnchoredPosition(v); });
}

FloatTween& Tweens::AnchorPosY(Node& node, float end, float duration) {
  return NodeTween(
      node, end, duration, [](const Node& n) { return n.AnchoredPosition().y; },
      [](Node& n, const float& y) {
        n.SetAnchoredPosition({n.AnchoredPosition().x, y});
      });
}

Vec3Tween& Tweens::Scale(Node& node, glm::vec3 end, float duration) {
  return NodeTween(
      node, end, duration, [](const Node& n) { return n.LocalScale(); },
      [](Node& n, const glm::vec3& v) { n.SetLocalScale(v); });
}

QuatTween& Tweens::LocalRotate(Node& node, glm::quat end, float duration) {
  return NodeTween(
      node, end, duration, [](const Node& n) { return n.LocalRotation(); },
      [](Node& n, const glm::quat& q) { n.SetLocalRotation(q); });
}

// Interpolates the three angles as plain numbers, not as a rotation: from (0, 0, 0) to (0, 360,
// 0), fraction 0.5 gives (0, 180, 0), whereas LocalRotate would find nothing to turn between two
// equal rotations.
Vec3Tween& Tweens::LocalRotateEuler(Node& node, glm::vec3 endDegrees, float duration) {
  return NodeTween(
      node, endDegrees, duration, [](const Node& n) { return n.LocalEulerAngles(); },
      [](Node& n, const glm::vec3& v) { n.SetLocalEulerAngles(v); });
}

PathTween& Tweens::Path(Node& node, std::vector<glm::vec3> points, float duration,
                        int subdivisionsPerSegment) {
  PathTween& tween = TweenManager::Current().Add(
      std::make_unique<PathTween>(NodeGetter<glm::vec3>(&node, kGetWorldPosition),
                                  NodeSetter<glm::vec3>(&node, kSetWorldPosition),
                                  std::move(points), duration, subdivisionsPerSegment));
  tween.SetLink(node);
  return tween;
}

// No link is made here, because the setter hides what it writes to; the caller must link the tween
// if the target can go away first.
TextTween& Tweens::Text(TextTween::Setter set, std::string text, float duration,
                        ScrambleMode scramble, bool richText) {
  return TweenManager::Current().Add(
      std::make_unique<TextTween>(std::move(set), std::move(text), duration, scramble, richText));
}

}  // namespace engine
