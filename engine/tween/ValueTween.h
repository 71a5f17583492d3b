#pragma once

#include <functional>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tween.h"

namespace engine {

// The value at fraction t from a to b: straight for numbers and vectors, the shorter arc for
// rotations.
template <class T>
T Interpolate(const T& a, const T& b, float t) {
  if constexpr (std::is_same_v<T, glm::quat>) {
    return glm::slerp(a, b, t);
  } else {
    return glm::mix(a, b, t);
  }
}

// A tween of one value read and written through a getter and a setter: a float, a glm vector
// (colours too) or a glm::quat.
template <class T>
class ValueTween final : public TweenOf<ValueTween<T>> {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  ValueTween(Getter getter, Setter setter, T end, float duration)
      : TweenOf<ValueTween<T>>(duration),
        getter_(std::move(getter)),
        setter_(std::move(setter)),
        end_(end) {}

  // A new end value; with snapStartValue the target's current value becomes the start as well.
  // The tween keeps its place in time and its play state: it heads for the new end from its next
  // step (Restart to run the whole way again).
  ValueTween& ChangeEndValue(T end, bool snapStartValue = false) {
    end_ = end;
    if (snapStartValue && this->LinkAlive()) {
      start_ = getter_();
      this->MarkStarted();
    }
    return *this;
  }

  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 private:
  void Startup() override { start_ = getter_(); }
  void Apply(float t) override { setter_(Interpolate(start_, end_, t)); }

  Getter getter_;
  Setter setter_;
  T start_{};
  T end_{};
};

using FloatTween = ValueTween<float>;
using Vec2Tween = ValueTween<glm::vec2>;
using Vec3Tween = ValueTween<glm::vec3>;
using QuatTween = ValueTween<glm::quat>;

}  // namespace engine
