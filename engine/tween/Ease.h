#pragma once

namespace engine {

// Easing curves of the tween library: how a tween's fraction of time maps to its fraction of
// the way.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// What a tween eases with unless it is told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for a fraction of time `t`; t is clamped to [0, 1].
float ApplyEase(Ease ease, float t);

}  // namespace engine
