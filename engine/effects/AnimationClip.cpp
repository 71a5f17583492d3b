/*
 * Turns a JSON description into keyframe tracks and plays them onto a node. FromJson hands each
 * track to ReadTrack, which hands each key's value to ReadValue; an error text climbs back the
 * same way, gaining the track and key number. At run time Apply samples the tracks at one moment
 * and writes the results to the node. Nothing is remembered between calls, so the caller keeps the
 * clock and does any wrapping.
 */
#include "engine/effects/AnimationClip.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/effects/JsonFields.h"
#include "engine/json/JsonNumber.h"
#include "engine/object/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr std::array<std::pair<std::string_view, AnimationTrack::Property>, 4> kProperties{{
    {"position", AnimationTrack::Property::Position},
    {"scale", AnimationTrack::Property::Scale},
    {"rotation", AnimationTrack::Property::Rotation},
    {"alpha", AnimationTrack::Property::Alpha},
}};

constexpr std::array<std::pair<std::string_view, Ease>, 4> kEases{{
    {"Linear", Ease::Linear},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
}};

// Matches the exact, case-sensitive text. `out` is written only on a match; a missing field
// arrives as null JSON and fails the string test.
template <class T, size_t N>
bool Lookup(const std::array<std::pair<std::string_view, T>, N>& table, const json& name, T& out) {
  if (!name.is_string())
    return false;
  for (const auto& [text, value] : table) {
    if (name.get<std::string>() == text) {
      out = value;
      return true;
    }
  }
  return false;
}

// Widens the value to the vec3 that Apply expects for the property and returns an error text,
// empty on success. A scale of 2 gives (2, 2, 2), a rotation of 90 gives (0, 0, 90), an alpha of
// 0.5 gives (0.5, 0, 0).
std::string ReadValue(const json& value, AnimationTrack::Property property, glm::vec3& out) {
  using Property = AnimationTrack::Property;
  if (value.is_number()) {
    const std::optional<float> number = JsonNumberAs<float>(value);
    if (!number)
      return "expects a number within the range of float";
    const float v = *number;
    switch (property) {
      case Property::Position:
        return "a position expects [x, y] or [x, y, z]";
      case Property::Scale:
        out = glm::vec3(v);
        return {};
      case Property::Rotation:
        out = glm::vec3(0.0f, 0.0f, v);
        return {};
      case Property::Alpha:
        out = glm::vec3(v, 0.0f, 0.0f);
        return {};
    }
  }
  if (property == Property::Alpha)
    return "an alpha expects a number";
  if (!value.is_array() || value.size() < 2 || value.size() > 3)
    return "expects a number, [x, y] or [x, y, z]";
  // Fills the component a two-element array leaves out: [2, 3] becomes (2, 3, 1) as a scale, so z
  // keeps its size, and (2, 3, 0) otherwise.
  out = property == Property::Scale ? glm::vec3(1.0f) : glm::vec3(0.0f);
  for (size_t i = 0; i < value.size(); ++i) {
    const std::optional<float> number = JsonNumberAs<float>(value[i]);
    if (!number)
      return "expects numbers within the range of float";
    out[static_cast<int>(i)] = *number;
  }
  return {};
}

std::string ReadTrack(const json& doc, AnimationTrack& track) {
  if (std::string error = CheckKeys(doc, {"property", "ease", "keys"}); !error.empty())
    return error;
  // The property must be known before the keys are read, since ReadValue interprets each value by
  // it.
  if (!Lookup(kProperties, doc.value("property", json()), track.property))
    return "\"property\" expects \"position\", \"scale\", \"rotation\" or \"alpha\"";
  if (doc.contains("ease") && !Lookup(kEases, doc["ease"], track.ease))
    return "\"ease\" expects \"Linear\", \"InQuad\", \"OutQuad\" or \"InOutQuad\"";
  const json keys = doc.value("keys", json());
  if (!keys.is_array() || keys.empty())
    return "\"keys\" expects a list of at least one key";
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string where = "key " + std::to_string(i) + ": ";
    AnimationKey key;
    if (std::string error = CheckKeys(keys[i], {"time", "value"}); !error.empty())
      return where + error;
    const std::optional<float> time =
        keys[i].contains("time") ? JsonNumberAs<float>(keys[i]["time"]) : std::nullopt;
    if (!time)
      return where + "\"time\" expects a number within the range of float";
    key.time = *time;
    // Sample's binary search relies on this order. Equal times pass: two keys at 1 s make the
    // value jump there.
    if (!track.keys.empty() && key.time < track.keys.back().time)
      return where + "keys must be in ascending time";
    if (std::string error = ReadValue(keys[i].value("value", json()), track.property, key.value);
        !error.empty())
      return where + "\"value\" " + error;
    track.keys.push_back(key);
  }
  return {};
}

}  // namespace

glm::vec3 AnimationTrack::Sample(float time) const {
  if (keys.empty())
    return glm::vec3(0.0f);
  // Finds the first key strictly later than `time`, so of several keys sharing a time the last one
  // becomes `from`.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& key) { return t < key.time; });
  if (next == keys.begin())
    return keys.front().value;
  if (next == keys.end())
    return keys.back().value;
  const AnimationKey& from = *(next - 1);
  const float span = next->time - from.time;
  // With keys at 1 s and 3 s, time 1.5 gives 0.5 / 2 = 0.25, which is then eased and used to mix
  // the two values.
  const float fraction = span > 0 ? (time - from.time) / span : 1.0f;
  return glm::mix(from.value, next->value, ApplyEase(ease, fraction));
}

void AnimationClip::Apply(Node& node, float time) const {
  for (const AnimationTrack& track : tracks) {
    const glm::vec3 value = track.Sample(time);
    switch (track.property) {
      case AnimationTrack::Property::Position:
        node.SetLocalPosition(value);
        break;
      case AnimationTrack::Property::Scale:
        node.SetLocalScale(value);
        break;
      case AnimationTrack::Property::Rotation:
        node.SetLocalEulerAngles(value);
        break;
      case AnimationTrack::Property::Alpha:
        // A group fader takes the alpha alone; without one, each graphic on the node gets it and
        // keeps its red, green and blue.
        if (auto* fader = node.GetComponent<GroupFader>()) {
          fader->SetAlpha(value.x);
          break;
        }
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
          if (auto* graphic = dynamic_cast<Graphic*>(node.ComponentAt(i)))
            graphic->SetColor(glm::vec4(glm::vec3(graphic->Color()), value.x));
        }
        break;
    }
  }
}

// Builds a local clip and moves it to `out` at the end, so a failed read leaves `out` as it was.
std::string AnimationClip::FromJson(const json& doc, AnimationClip& out) {
  if (std::string error = CheckKeys(doc, {"length", "loop", "tracks"}); !error.empty())
    return error;
  AnimationClip clip;
  if (doc.contains("loop")) {
    if (!doc["loop"].is_boolean())
      return "\"loop\" expects true or false";
    clip.loop = doc["loop"].get<bool>();
  }
  const json tracks = doc.value("tracks", json::array());
  if (!tracks.is_array())
    return "\"tracks\" expects a list";
  for (size_t i = 0; i < tracks.size(); ++i) {
    AnimationTrack track;
    if (std::string error = ReadTrack(tracks[i], track); !error.empty())
      return "track " + std::to_string(i) + ": " + error;
    // ReadTrack has refused an empty key list, so back() exists. Tracks ending at 0.5 s and 2 s
    // give a length of 2.
    clip.length = std::max(clip.length, track.keys.back().time);
    clip.tracks.push_back(std::move(track));
  }
  // A given length replaces the computed one, even when it is shorter than the last key's time.
  if (doc.contains("length")) {
    const std::optional<float> length = JsonNumberAs<float>(doc["length"]);
    if (!length || *length < 0)
      return "\"length\" expects a number of seconds, 0 or more";
    clip.length = *length;
  }
  out = std::move(clip);
  return {};
}

}  // namespace engine
