// A program plays the real game through --script - the way a player's automation would: it reads
// the board from the dump (tile kinds by sprite name, cells by rectangle) and taps what it finds.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/DumpView.h"
#include "e2e/GameProcess.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using test::BoardView;
using test::Game;
using test::kDollar;
using test::ReadBoard;
using test::StoredProfile;
using test::Tap;
using test::Tile;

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
  std::map<std::pair<int, int>, int> beforeQuit;
  {
    Game game(data_.Path());
    BoardView board = ReadBoard(game.Do("wait 0.5\n"));
    for (int level = 1; level <= 2; ++level) {
      SCOPED_TRACE(level);
      for (int taps = 0; !board.AllDollars() && taps < 8; ++taps) {
        ASSERT_TRUE(board.finger) << "the finger leads the guide board";
        board = ReadBoard(game.Do(Tap(board.finger->first, board.finger->second) + "wait 1.5\n"));
      }
      ASSERT_TRUE(board.AllDollars()) << "the finger's taps end in a dollar board";
      const Tile dollar = board.tiles.begin()->second;
      board = ReadBoard(game.Do(Tap(dollar.x, dollar.y) + "wait 3\n"));
    }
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
    const int gain = 2 * Log2(tapped->kind) * static_cast<int>(board.Group(*tapped).size());
    const Tile other = board.tiles.rbegin()->second;
    board = ReadBoard(game.Do(Tap(tapped->x, tapped->y) + "frames 2\n" + Tap(other.x, other.y) +
                              "wait 2\npause\nresume\n"));
    profile = StoredProfile(data_.Path());
    EXPECT_EQ(profile->currScore, gain) << "one turn's score, the refused tap none";

    // A tap on a lone tile changes nothing.
    for (const auto& [cell, tile] : board.tiles) {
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
