// A program plays the real game through --script - the way a player's automation would: it reads
// the board from the dump (tile kinds by sprite name, cells by rectangle) and taps what it finds.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using test::Game;
using test::StoredProfile;

// Stands for the dollar sprite, whose name carries no number, so that dollar tiles compare and
// group like the numbered kinds.
constexpr int kDollar = 10000;

// Filled in by ReadBoard: `kind` is the number in the sprite's name or kDollar, and the cell is
// worked out from the centre.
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
  // The count matters as much as the kinds: an empty view passes the loop, and a board with gaps
  // could hold nothing but dollars.
  bool AllDollars() const {
    for (const auto& [cell, tile] : tiles) {
      if (tile.kind != kDollar)
        return false;
    }
    return tiles.size() == 25;
  }
  // The tile's same-kind group, the tile included.
  std::vector<Tile> Group(const Tile& tapped) const {
    // `group` is both the result and the queue of a breadth-first search: tiles added at its end
    // are visited later by the same loop, which goes by index because push_back may move the
    // elements.
    std::vector<Tile> group{tapped};
    std::map<std::pair<int, int>, bool> seen{{{tapped.column, tapped.row}, true}};
    for (size_t i = 0; i < group.size(); ++i) {
      for (const auto& [dc, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        const Tile* next = At(group[i].column + dc, group[i].row + dr);
        // The kind is tested before emplace, whose `second` is true only for a cell not seen yet,
        // so a tile reached from two sides is added once.
        if (next != nullptr && next->kind == tapped.kind &&
            seen.emplace(std::pair{next->column, next->row}, true).second) {
          group.push_back(*next);
        }
      }
    }
    return group;
  }
};

// Searches depth first. The result points into `node`, so the parsed document must outlive it, and
// a visited node needs its "children" key, as operator[] on a const object requires the key to
// exist.
const json* FindNode(const json& node, const std::string& name) {
  if (node.value("name", "") == name)
    return &node;
  for (const json& child : node["children"]) {
    if (const json* found = FindNode(child, name))
      return found;
  }
  return nullptr;
}

// A rect is x, y, width, height, so the size along an axis sits two places after the origin: for
// [100, 200, 40, 60] axis 1 gives 200 + 30 = 230.
double Centre(const json& rect, int axis) {
  return rect[axis].get<double>() + rect[axis + 2].get<double>() / 2;
}

BoardView ReadBoard(const std::string& dump) {
  BoardView view;
  const json doc = json::parse(dump);
  const json* grid = FindNode(doc["root"], "Grid");
  EXPECT_NE(grid, nullptr) << "the dump shows the board's grid";
  if (grid == nullptr)
    return view;
  // The grid's corners are the centres of the corner cells.
  const json& area = (*grid)["rect"];
  // Five columns have four gaps between their centres: a grid 400 wide has a step of 100, and a
  // tile centred 200 from its left edge is in column 2. Rows use the same step, so cells are taken
  // as square.
  const double cell = area[2].get<double>() / 4;
  for (const json& node : (*grid)["children"]) {
    if (!node["visible"].get<bool>() || !node.contains("sprite"))
      continue;
    const std::string sprite = node["sprite"];
    Tile tile;
    if (sprite == "tile_dollar") {
      tile.kind = kDollar;
    } else if (sprite.rfind("bg_style1_", 0) == 0) {
      // The prefix is 10 characters long, so "bg_style1_8" leaves "8".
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
  if (const json* finger = FindNode(doc["root"], "FingerBtn"); finger && (*finger)["visible"]) {
    view.finger = {Centre((*finger)["rect"], 0), Centre((*finger)["rect"], 1)};
  }
  return view;
}

std::string Tap(double x, double y) {
  return "tap " + std::to_string(static_cast<int>(std::lround(x))) + " " +
         std::to_string(static_cast<int>(std::lround(y))) + "\n";
}

// Rounds down: 8 takes three shifts to reach 1 and gives 3, while 1 gives 0.
int Log2(int value) {
  int a = 0;
  while (value > 1) {
    value >>= 1;
    ++a;
  }
  return a;
}

class BoardPlayTest : public testing::Test {
 protected:
  test::TempDir data_;
};

TEST_F(BoardPlayTest, ANewPlayerPlaysBothGuideLevelsAndTheBoardSurvivesARestart) {
  // Filled inside the block below, whose end destroys the first game before a second one opens the
  // same folder.
  std::map<std::pair<int, int>, int> beforeQuit;
  {
    Game game(data_.Path());
    BoardView board = ReadBoard(game.Do("wait 0.5\n"));
    for (int level = 1; level <= 2; ++level) {
      SCOPED_TRACE(level);
      // The cap of eight taps turns a guide that does not finish into a failure instead of an
      // endless loop.
      for (int taps = 0; !board.AllDollars() && taps < 8; ++taps) {
        ASSERT_TRUE(board.finger) << "the finger leads the guide board";
        board = ReadBoard(game.Do(Tap(board.finger->first, board.finger->second) + "wait 1.5\n"));
      }
      ASSERT_TRUE(board.AllDollars()) << "the finger's taps end in a dollar board";
      const Tile dollar = board.tiles.begin()->second;
      board = ReadBoard(game.Do(Tap(dollar.x, dollar.y) + "wait 3\n"));
    }
    // Pausing makes the game save, so the stored profile can be read while it still runs.
    game.Do("pause\nresume\n");
    std::optional<PlayerInfo> profile = StoredProfile(data_.Path());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->currLevel, 3);
    EXPECT_EQ(profile->gold, 2 * 1250);
    EXPECT_EQ(board.tiles.size(), 25u);
    EXPECT_FALSE(board.finger);

    // A group tap scores 2 x log2(value) x group size; a second tap while it plays is refused.
    std::optional<Tile> tapped;
    for (const auto& [cell, tile] : board.tiles) {
      if (board.Group(tile).size() > 1 && !tapped)
        tapped = tile;
    }
    ASSERT_TRUE(tapped) << "the fresh board has a group";
    // A group of three tiles of kind 4 gains 2 x 2 x 3 = 12.
    const int gain = 2 * Log2(tapped->kind) * static_cast<int>(board.Group(*tapped).size());
    const Tile other = board.tiles.rbegin()->second;
    // Only two frames separate the taps, so the second arrives while the first turn is still
    // playing.
    board = ReadBoard(game.Do(Tap(tapped->x, tapped->y) + "frames 2\n" + Tap(other.x, other.y) +
                              "wait 2\npause\nresume\n"));
    profile = StoredProfile(data_.Path());
    EXPECT_EQ(profile->currScore, gain) << "one turn's score, the refused tap none";

    // A tap on a lone tile changes nothing.
    for (const auto& [cell, tile] : board.tiles) {
      // The first lone tile found is enough; a board without one passes over the check.
      if (board.Group(tile).size() == 1) {
        const BoardView after = ReadBoard(game.Do(Tap(tile.x, tile.y) + "wait 1\npause\nresume\n"));
        for (const auto& [at, was] : board.tiles)
          EXPECT_EQ(after.At(at.first, at.second)->kind, was.kind);
        EXPECT_EQ(StoredProfile(data_.Path())->currScore, gain);
        break;
      }
    }
    for (const auto& [cell, tile] : board.tiles)
      beforeQuit[cell] = tile.kind;
    game.Send("quit\n");
    EXPECT_EQ(game.Wait(), 0);
  }

  Game again(data_.Path());
  const BoardView restored = ReadBoard(again.Do("wait 1.5\n"));
  std::map<std::pair<int, int>, int> kinds;
  for (const auto& [cell, tile] : restored.tiles)
    kinds[cell] = tile.kind;
  EXPECT_EQ(kinds, beforeQuit) << "the saved board comes back";
  again.Send("quit\n");
  EXPECT_EQ(again.Wait(), 0);
}

}  // namespace
