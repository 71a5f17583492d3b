#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/object/Node.h"
#include "util/pool/ListPool.h"
#include "util/text/ColorMarkup.h"

namespace engine {
class Image;
}

// Helpers the game's screens and managers call: child lookups, get-or-add of components,
// placement reset, fill amounts, colour mark-up and small vector sums.
class FuncExtend {
 public:
  // The T on the node at `childPath` under `trans` (nullptr when the node has none). The path
  // must exist.
  template <class T>
  static T* GetChildComponent(engine::Node& trans, std::string_view childPath) {
    engine::Node* child = trans.Find(childPath);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
  }
  template <class T>
  static T& RequireComponent(engine::Node& node) {
    if (T* own = node.GetComponent<T>())
      return *own;
    return *node.AddComponent<T>();
  }
  // The first T on the node or below it, inactive nodes included; else one added to the node.
  template <class T>
  static T& RequireComponentInChild(engine::Node& node) {
    if (T* found = node.GetComponentInChildren<T>(true))
      return *found;
    return *node.AddComponent<T>();
  }
  // Scale 1, no rotation, then anchored position zero (local z kept) for an interface node,
  // else local position zero.
  static void Reset(engine::Node& tran) { tran.ResetLocalPlacement(); }
  // The node at path `name` under `tran`, else the first node of that name depth first.
  static engine::Node* GetChildByName(engine::Node* tran, std::string_view name);
  // The fraction of `num` (3.25 -> 0.25, -0.25 -> 0.75; a whole number empties the fill).
  static void SetFillAmountEx(engine::Image* img, float num);

  static std::string Green(std::string_view str) { return ColorMarkup::Tag(str, ColorType::Green); }
  static std::string Pink(std::string_view str) { return ColorMarkup::Tag(str, ColorType::Pink); }
  static std::string Orange(std::string_view str) {
    return ColorMarkup::Tag(str, ColorType::Orange);
  }
  static std::string Red(std::string_view str) { return ColorMarkup::Tag(str, ColorType::Red); }
  static std::string Purple(std::string_view str) {
    return ColorMarkup::Tag(str, ColorType::Purple);
  }
  static std::string Yellow(std::string_view str) {
    return ColorMarkup::Tag(str, ColorType::Yellow);
  }
  static std::string Indigo(std::string_view str) {
    return ColorMarkup::Tag(str, ColorType::Indigo);
  }
  static std::string Blue(std::string_view str) { return ColorMarkup::Tag(str, ColorType::Blue); }
  // "<color=COLOR>TEXT</color>"
  static std::string GetColorStr(std::string_view str, std::string_view colorStr) {
    return ColorMarkup::Tag(str, colorStr);
  }
  // An HTML colour; white when it does not parse.
  static glm::vec4 StringToColor(std::string_view colorName);

  // A list from the shared list pool holding list1 then list2; hand it back with
  // ListPool<T>::Release.
  template <class T>
  static std::vector<T>* AddRange2(const std::vector<T>& list1, const std::vector<T>& list2) {
    std::vector<T>* list = ListPool<T>::Get();
    list->insert(list->end(), list1.begin(), list1.end());
    list->insert(list->end(), list2.begin(), list2.end());
    return list;
  }
  static void Clear(std::string& sb) { sb.clear(); }
  static void AppendLineEx(std::string& sb, std::string_view str);
  // A copy made by a round trip through the binary form of the JSON library (CBOR), for any type
  // with to_json and from_json. When the object does not convert either way, "Failed to
  // serialize. Reason: " and the library's message go to the error log and its exception is
  // passed on to the caller.
  template <class T>
  static T DeepClone(const T& obj) {
    try {
      return nlohmann::json::from_cbor(nlohmann::json::to_cbor(nlohmann::json(obj)))
          .template get<T>();
    } catch (const nlohmann::json::exception& e) {
      engine::Log::Error(std::string("Failed to serialize. Reason: ") + e.what());
      throw;
    }
  }
  // "name.ext" -> "name"; anything without exactly one dot unchanged.
  static std::string RemoveSuffix(const std::string& str);
  // Turns the local Euler y by -degree, in (-180, 180], clamped to [min, max].
  static void RotateClampX(engine::Node& t, float degree, float min, float max);
  static bool Contains(const nlohmann::json& jsData, std::string_view fileId);

  static glm::vec3 ToVector3(glm::vec2 v) { return {v.x, 0.0f, v.y}; }
  static glm::vec2 ToVector2(glm::vec3 v) { return {v.x, v.z}; }
  static glm::vec2 ToVector2(glm::vec4 v) { return {v.x, v.z}; }
  static glm::vec3 AddX(glm::vec3 v, float x) { return {v.x + x, v.y, v.z}; }
  static glm::vec3 AddY(glm::vec3 v, float y) { return {v.x, v.y + y, v.z}; }
  static glm::vec3 AddZ(glm::vec3 v, float z) { return {v.x, v.y, v.z + z}; }
  static glm::vec3 Add(glm::vec3 v, float x, float y) { return {v.x + x, v.y + y, v.z}; }
  static glm::vec2 AddX(glm::vec2 v, float x) { return {v.x + x, v.y}; }
  static glm::vec2 AddY(glm::vec2 v, float y) { return {v.x, v.y + y}; }
  static glm::vec2 Add(glm::vec2 v, float x, float y) { return {v.x + x, v.y + y}; }
  static glm::vec3 SetX(glm::vec3 v, float x) { return {x, v.y, v.z}; }
  static glm::vec3 SetY(glm::vec3 v, float y) { return {v.x, y, v.z}; }
  static glm::vec3 SetZ(glm::vec3 v, float z) { return {v.x, v.y, z}; }
  static glm::vec2 SetX(glm::vec2 v, float x) { return {x, v.y}; }
  static glm::vec2 SetY(glm::vec2 v, float y) { return {v.x, y}; }
  static glm::vec2 Change(glm::vec2 /*v*/, float x, float y) { return {x, y}; }
  static glm::vec3 SetScale(glm::vec3 a, glm::vec3 b) { return a * b; }
  static glm::vec2 SetScale(glm::vec2 a, glm::vec2 b) { return a * b; }
  static float Distance(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b); }
  static float Distance(glm::vec2 a, glm::vec2 b) { return glm::distance(a, b); }
};
