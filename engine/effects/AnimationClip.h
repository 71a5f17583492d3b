#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/tween/Ease.h"

namespace engine {

class Node;

// One value of a track at a time (seconds from the clip's start).
struct AnimationKey {
  float time = 0;
  glm::vec3 value{0.0f};
};

// Keyframes of one property of the animated node, eased between neighbouring keys. Before the
// first key the track holds the first value, after the last key the last one.
struct AnimationTrack {
  enum class Property {
    Position,  // local position (an interface node's pivot relative to its parent's)
    Scale,     // local scale
    Rotation,  // local Euler angles in degrees
    Alpha,     // x: the alpha of the node's group fader, else of its graphics' colours
  };

  Property property = Property::Position;
  Ease ease = Ease::Linear;
  // In ascending time.
  std::vector<AnimationKey> keys;

  glm::vec3 Sample(float time) const;
};

// Keyframed properties of one node over `length` seconds. Properties without a track are left
// as they are.
struct AnimationClip {
  float length = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  // Sets the node's animated properties to their values at `time`.
  void Apply(Node& node, float time) const;

  // Reads {"length": s, "loop": b, "tracks": [{"property": "position" | "scale" | "rotation" |
  // "alpha", "ease": "Linear" | "InQuad" | "OutQuad" | "InOutQuad", "keys": [{"time": s,
  // "value": v}, ...]}]}. A value is [x, y] or [x, y, z]; a number stands for a uniform scale,
  // a rotation about z, or an alpha (which takes only a number). Without "length" the clip
  // lasts until its last key. Returns an error text, empty on success (`out` is then set).
  static std::string FromJson(const nlohmann::json& doc, AnimationClip& out);
};

}  // namespace engine
