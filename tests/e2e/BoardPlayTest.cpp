// A program plays the real game through --script - the way a player's automation would: it reads
// the board from the dump (tile kinds by sprite name, cells by rectangle) and taps what it finds.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SDL.h"
#include "SDL_image.h"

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

// The scene's start-up (its windows' templates, the board they build) is done before the first
// frame: its picture already shows a tile in every cell, not the background or the bare plate.
TEST_F(BoardPlayTest, TheFirstFramesPictureHoldsTheWholeBoard) {
  const std::filesystem::path shot = data_ / "first.png";
  {
    Game game(data_.Path());
    game.Do("frames 1\nscreenshot " + shot.string() + "\n");
  }
  SDL_Surface* read = IMG_Load(shot.c_str());
  ASSERT_NE(read, nullptr) << IMG_GetError();
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(read);
  ASSERT_NE(picture, nullptr);
  const auto at = [&](int x, int y) {
    const auto* pixel = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
    return std::array<int, 3>{pixel[0], pixel[1], pixel[2]};
  };
  const std::array<int, 3> background = at(4, 4);
  const std::array<int, 3> plate = at(30, 650);
  EXPECT_NE(plate, background) << "the board's plate";
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 5; ++column) {
      SCOPED_TRACE(testing::Message() << "column " << column << ", row " << row);
      // Inside the tile's face, left of its number.
      const std::array<int, 3> face =
          at(static_cast<int>(95 + column * 131.6 - 45), static_cast<int>(384 + row * 131.6));
      EXPECT_NE(face, background);
      EXPECT_NE(face, plate);
    }
  }
  SDL_FreeSurface(picture);
}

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
