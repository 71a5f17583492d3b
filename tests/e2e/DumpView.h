#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Reading the game's dump the way a player's automation would: nodes by name, tiles by sprite
// name and cells by rectangle, taps at a rectangle's centre.
namespace test {

inline constexpr int kDollar = 10000;

struct Tile {
  int kind = 0;
  int column = 0;
  int row = 0;
  double x = 0;  // centre, design-canvas units from the top-left
  double y = 0;
};

// What a dump shows of the board: its tiles by cell and the guide finger's button, if shown.
struct BoardView {
  std::map<std::pair<int, int>, Tile> tiles;
  std::optional<std::pair<double, double>> finger;

  const Tile* At(int column, int row) const {
    const auto found = tiles.find({column, row});
    return found != tiles.end() ? &found->second : nullptr;
  }
  bool AllDollars() const {
    for (const auto& [cell, tile] : tiles) {
      if (tile.kind != kDollar)
        return false;
    }
    return tiles.size() == 25;
  }
  // The tile's same-kind group, the tile included.
  std::vector<Tile> Group(const Tile& tapped) const {
    std::vector<Tile> group{tapped};
    std::map<std::pair<int, int>, bool> seen{{{tapped.column, tapped.row}, true}};
    for (size_t i = 0; i < group.size(); ++i) {
      for (const auto& [dc, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        const Tile* next = At(group[i].column + dc, group[i].row + dr);
        if (next != nullptr && next->kind == tapped.kind &&
            seen.emplace(std::pair{next->column, next->row}, true).second) {
          group.push_back(*next);
        }
      }
    }
    return group;
  }
};

// The first node of that name in `node`'s tree, or null; with `visibleOnly`, the first visible
// one, found only below visible nodes.
inline const nlohmann::json* FindNode(const nlohmann::json& node, const std::string& name,
                                      bool visibleOnly = false) {
  if (visibleOnly && !node.value("visible", false))
    return nullptr;
  if (node.value("name", "") == name)
    return &node;
  for (const nlohmann::json& child : node["children"]) {
    if (const nlohmann::json* found = FindNode(child, name, visibleOnly))
      return found;
  }
  return nullptr;
}

inline const nlohmann::json* Visible(const nlohmann::json& node, const std::string& name) {
  return FindNode(node, name, true);
}

inline double Centre(const nlohmann::json& rect, int axis) {
  return rect[axis].get<double>() + rect[axis + 2].get<double>() / 2;
}

inline BoardView ReadBoard(const std::string& dump) {
  BoardView view;
  const nlohmann::json doc = nlohmann::json::parse(dump);
  const nlohmann::json* grid = FindNode(doc["root"], "Grid");
  EXPECT_NE(grid, nullptr) << "the dump shows the board's grid";
  if (grid == nullptr)
    return view;
  // The grid's corners are the centres of the corner cells.
  const nlohmann::json& area = (*grid)["rect"];
  const double cell = area[2].get<double>() / 4;
  for (const nlohmann::json& node : (*grid)["children"]) {
    if (!node["visible"].get<bool>() || !node.contains("sprite"))
      continue;
    const std::string sprite = node["sprite"];
    Tile tile;
    if (sprite == "tile_dollar") {
      tile.kind = kDollar;
    } else if (sprite.rfind("bg_style1_", 0) == 0) {
      tile.kind = std::stoi(sprite.substr(10));
    } else {
      continue;
    }
    tile.x = Centre(node["rect"], 0);
    tile.y = Centre(node["rect"], 1);
    tile.column = static_cast<int>(std::lround((tile.x - area[0].get<double>()) / cell));
    tile.row = static_cast<int>(std::lround((tile.y - area[1].get<double>()) / cell));
    view.tiles[{tile.column, tile.row}] = tile;
  }
  if (const nlohmann::json* finger = FindNode(doc["root"], "FingerBtn");
      finger && (*finger)["visible"]) {
    view.finger = {Centre((*finger)["rect"], 0), Centre((*finger)["rect"], 1)};
  }
  return view;
}

inline std::string Tap(double x, double y) {
  return "tap " + std::to_string(static_cast<int>(std::lround(x))) + " " +
         std::to_string(static_cast<int>(std::lround(y))) + "\n";
}

// A tap at the centre of the visible node of that name in `dump`; nothing (a failure) when none
// is visible.
inline std::string TapVisible(const nlohmann::json& dump, const std::string& name) {
  const nlohmann::json* node = Visible(dump["root"], name);
  EXPECT_NE(node, nullptr) << "no visible " << name;
  return node == nullptr ? "" : Tap(Centre((*node)["rect"], 0), Centre((*node)["rect"], 1));
}

}  // namespace test
