#pragma once

namespace engine {

// Easing curves of the tween library: how a tween's fraction of time maps to its fraction of
// the way. Each family has an In curve, an Out curve, InOut (In over the first half, Out over
// the second) and OutIn (the reverse). Sine, Elastic and Back have in-out curves of their own;
// Expo's in-out is pinned to exactly 0 and 1 at its ends.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  OutInQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutInCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  OutInQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  OutInQuint,
  InSine,
  OutSine,
  InOutSine,
  OutInSine,
  InExpo,
  OutExpo,
  InOutExpo,
  OutInExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  OutInCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  OutInElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  OutInBounce,
  InBack,
  OutBack,
  InOutBack,
  OutInBack,
};

// What a tween eases with unless it is told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for a fraction of time `t`; t is clamped to [0, 1]. Elastic and Back
// curves leave [0, 1] on the way.
float ApplyEase(Ease ease, float t);

}  // namespace engine
