/*
 * Maps a fraction of time to an eased fraction by splitting the enumerator into a family and a
 * shape. ApplyEase clamps the time, decodes both parts by division and remainder, and hands over
 * to In, Out, InOut or OutIn. The last two join half-size In and Out pieces, except where InOut
 * has a formula of the family's own. The decoding is pure arithmetic, so Family and Shape must
 * keep the order in which Ease lists them.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/constants.hpp>
#include <glm/gtx/easing.hpp>

namespace engine {
namespace {

enum class Family { Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Elastic, Bounce, Back };
enum class Shape { In, Out, InOut, OutIn };

constexpr float kTwoPi = glm::two_pi<float>();
constexpr float kBackOvershoot = 1.70158f;

// glm's elastic and bounce are other curves than the classic ones (13 half-waves instead of a
// 0.3 period; a different bounce polynomial), so those two families are written here.
float ElasticIn(float v) {
  if (v == 1.0f)
    return 1.0f;
  constexpr float p = 0.3f;
  // Shifting by a quarter period puts the sine at -1 when v is 1, so the negated product reaches 1
  // there.
  constexpr float s = p / 4.0f;
  return -std::exp2(10.0f * (v - 1.0f)) * std::sin(((v - 1.0f) - s) * kTwoPi / p);
}

float ElasticOut(float v) {
  // The wave has not died out at v = 1: 2^-10 * sin(30 degrees) would leave about 1.0005, so the
  // end is pinned.
  if (v == 1.0f)
    return 1.0f;
  constexpr float p = 0.3f;
  constexpr float s = p / 4.0f;
  return std::exp2(-10.0f * v) * std::sin((v - s) * kTwoPi / p) + 1.0f;
}

float ElasticInOut(float u) {
  const float t = 2.0f * u;
  if (t == 2.0f)
    return 1.0f;
  constexpr float p = 0.45f;
  constexpr float s = p / 4.0f;
  const float wave = std::sin(((t - 1.0f) - s) * kTwoPi / p);
  // Both branches meet at 0.5: at t = 1 the wave is -1, giving -0.5 * -1 on one side and -0.5 + 1
  // on the other.
  if (t < 1.0f)
    return -0.5f * std::exp2(10.0f * (t - 1.0f)) * wave;
  return 0.5f * std::exp2(-10.0f * (t - 1.0f)) * wave + 1.0f;
}

float BounceOut(float v) {
  constexpr float k = 7.5625f;
  // k is 2.75 squared, so the arcs join at height 1. At v = 2 / 2.75 the second arc's shift leaves
  // 0.5 / 2.75, and 0.25 + 0.75 = 1.
  if (v < 1.0f / 2.75f)
    return k * v * v;
  if (v < 2.0f / 2.75f) {
    v -= 1.5f / 2.75f;
    return k * v * v + 0.75f;
  }
  if (v < 2.5f / 2.75f) {
    v -= 2.25f / 2.75f;
    return k * v * v + 0.9375f;
  }
  v -= 2.625f / 2.75f;
  return k * v * v + 0.984375f;
}

// Fast at both ends and flat in the middle, unlike glm's smooth sine in-out.
float SineInOut(float u) {
  const float pi = glm::pi<float>();
  if (u < 0.5f)
    return 0.5f * std::sin(pi * u);
  return 1.0f - 0.5f * std::cos(pi * (2.0f * u - 1.0f) / 2.0f);
}

float In(Family family, float v) {
  switch (family) {
    case Family::Quad:
      return glm::quadraticEaseIn(v);
    case Family::Cubic:
      return glm::cubicEaseIn(v);
    case Family::Quart:
      return glm::quarticEaseIn(v);
    case Family::Quint:
      return glm::quinticEaseIn(v);
    case Family::Sine:
      return glm::sineEaseIn(v);
    case Family::Expo:
      return glm::exponentialEaseIn(v);
    case Family::Circ:
      return glm::circularEaseIn(v);
    case Family::Elastic:
      return ElasticIn(v);
    case Family::Bounce:
      // The In bounce is the Out bounce turned about the centre, so the small bounces come first.
      return 1.0f - BounceOut(1.0f - v);
    case Family::Back:
      return glm::backEaseIn(v, kBackOvershoot);
  }
  return v;
}

float Out(Family family, float v) {
  switch (family) {
    case Family::Quad:
      return glm::quadraticEaseOut(v);
    case Family::Cubic:
      return glm::cubicEaseOut(v);
    case Family::Quart:
      return glm::quarticEaseOut(v);
    case Family::Quint:
      return glm::quinticEaseOut(v);
    case Family::Sine:
      return glm::sineEaseOut(v);
    case Family::Expo:
      return glm::exponentialEaseOut(v);
    case Family::Circ:
      return glm::circularEaseOut(v);
    case Family::Elastic:
      return ElasticOut(v);
    case Family::Bounce:
      return BounceOut(v);
    case Family::Back:
      return glm::backEaseOut(v, kBackOvershoot);
  }
  return v;
}

float InOut(Family family, float u) {
  switch (family) {
    case Family::Sine:
      return SineInOut(u);
    case Family::Elastic:
      return ElasticInOut(u);
    case Family::Back:
      return glm::backEaseInOut(u, kBackOvershoot);
    case Family::Expo:
      if (u == 0.0f || u == 1.0f)
        return u;
      break;
    default:
      break;
  }
  // Each half runs a whole curve at half height. For Quad, u = 0.25 gives 0.5 * In(0.5) = 0.125,
  // and u = 0.75 gives 0.5 + 0.5 * Out(0.5) = 0.875.
  return u < 0.5f ? 0.5f * In(family, 2.0f * u) : 0.5f + 0.5f * Out(family, 2.0f * u - 1.0f);
}

float OutIn(Family family, float u) {
  return u < 0.5f ? 0.5f * Out(family, 2.0f * u) : 0.5f + 0.5f * In(family, 2.0f * u - 1.0f);
}

}  // namespace

float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (ease == Ease::Linear)
    return glm::linearInterpolation(t);
  // Past Linear the enumeration runs family by family, four shapes each.
  const int index = static_cast<int>(ease) - 1;
  // InOutCubic has the value 7, so index is 6: 6 / 4 = 1 selects Cubic and 6 % 4 = 2 selects
  // InOut.
  const auto family = static_cast<Family>(index / 4);
  switch (static_cast<Shape>(index % 4)) {
    case Shape::In:
      return In(family, t);
    case Shape::Out:
      return Out(family, t);
    case Shape::InOut:
      return InOut(family, t);
    case Shape::OutIn:
      return OutIn(family, t);
  }
  return t;
}

}  // namespace engine
