#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Node.h"

namespace engine {

class World;

// Templates and scenes are JSON node trees. A node:
//   {"name": "Bg", "active": true, "layer": 5,
//    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//             "size": [0, 0], "pos": [0, 0]},
//    "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z],
//    "components": [{"kind": "Image", "sprite": "MainAtlas/bg", "target": "Child/Path"}],
//    "children": [ ... ]}
// Only "name" is required. Every key, component kind and field must be known: a template with
// an unknown one is refused whole, with an error line naming the template, node and key.
// Field values that name nodes are child paths from the template's root.
// A scene is {"roots": [node, ...]}.
class Template {
 public:
  // A detached tree (no callbacks yet), or nullptr after an error line.
  static std::unique_ptr<Node> Build(const nlohmann::json& doc, std::string_view source);
  // The template asset `name` (parsed once and cached), built anew each call.
  static std::unique_ptr<Node> Instantiate(std::string_view name);
  // Clears the world's scene, then adds the roots of the scene asset "Scenes/<name>".
  // SceneLoad::Start does the same over several frames.
  static bool LoadScene(World& world, std::string_view name);
  // The list of root nodes of a scene document; nullptr after an error line.
  static const nlohmann::json* SceneRoots(const nlohmann::json& doc, std::string_view name);
  // Clears the world's scene and adds `roots` as the live scene `name`.
  static void ReplaceScene(World& world, std::string_view name,
                           std::vector<std::unique_ptr<Node>> roots);
  // The scene last made live; empty before the first.
  static const std::string& ActiveSceneName();
  static bool SceneExists(std::string_view name);
  static void ClearCache();
};

}  // namespace engine
