#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class World;

// The live scene tree as the automation dump gives it:
//   {"frame": N, "time": T, "root": NODE}, NODE = {"name", "active", "visible",
//   "rect": [x, y, w, h] (design canvas, top-left origin), "components": [kinds],
//   "children": [NODE...]} plus "text", "sprite", "fill", "interactable", "input" when a
//   component has them, and "focused" on the node with the keyboard focus. The root is the world
//   itself, named "World", covering the canvas.
nlohmann::ordered_json DumpWorld(const World& world);

}  // namespace engine
