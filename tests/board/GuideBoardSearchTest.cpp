// Every tap order of the shipped guide boards: the finger's path ends in one tile, and every other
// way either does too or ends on a board that is reported as stranded.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "board/BoardModel.h"
#include "engine/assets/Assets.h"
#include "util/text/StringUtil.h"

namespace {

// Kinds row by row, 0 for an empty cell; a board of dollars is `kDollars`.
using State = std::array<int, 25>;
constexpr State kDollars = [] {
  State dollars{};
  dollars.fill(static_cast<int>(DetailType::Dollar));
  return dollars;
}();

class GuideBoardSearchTest : public test::BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    host.guide = true;
    Print::SetEnabled(false);
  }

  static State Shipped(int level) {
    const std::optional<std::string> text =
        engine::Assets::LoadText("Level/Level" + std::to_string(level));
    EXPECT_TRUE(text.has_value());
    const std::optional<std::vector<int>> list = StringUtil::ToList<int>(*text);
    State state{};
    EXPECT_TRUE(list && list->size() == state.size());
    for (size_t i = 0; list && i < list->size() && i < state.size(); ++i)
      state[i] = (*list)[i];
    return state;
  }

  // A guide board only ever loses tiles, so rows in list order rebuild it exactly.
  void Load(const State& state) {
    board.ClearCellItems();
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 5; ++c) {
        if (const int kind = state[static_cast<size_t>(r * 5 + c)]; kind != 0)
          board.LoadItem(ItemInfo(static_cast<DetailType>(kind), c, r));
      }
    }
    host.Forget();
  }
  State Current() const {
    State state{};
    for (const auto& item : board.GetCellItemList())
      state[static_cast<size_t>(item->y * 5 + item->x)] = item->Id();
    return state;
  }
  // The board after a tap on (c, r), and whether the board reported itself stranded; nothing
  // when the tap changes nothing.
  std::optional<std::pair<State, bool>> Tap(const State& from, int c, int r) {
    Load(from);
    CellItem* item = board.GetBaseItem(c, r);
    if (item == nullptr || board.Tap(*item) != TapOutcome::Turn)
      return std::nullopt;
    EXPECT_FALSE(board.isTweening) << "a guide turn without motions ends at once";
    const bool stranded = !host.calls.empty() && host.calls.back() == "stranded";
    return std::pair{Current(), stranded};
  }

  struct Search {
    size_t states = 0;
    size_t dollarEnds = 0;
    size_t strandedEnds = 0;
  };
  // Walks every board reachable from `start`; each end (no tap goes on) must be a dollar board
  // or a board the model reported as stranded when it was reached.
  Search SearchAll(const State& start) {
    Search search;
    std::map<State, bool> seen{{start, false}};
    std::vector<State> open{start};
    while (!open.empty()) {
      const State state = open.back();
      open.pop_back();
      ++search.states;
      if (state == kDollars) {
        ++search.dollarEnds;
        continue;
      }
      bool moved = false;
      for (int i = 0; i < 25; ++i) {
        if (state[static_cast<size_t>(i)] == 0)
          continue;
        const auto next = Tap(state, i % 5, i / 5);
        if (!next)
          continue;
        moved = true;
        if (seen.emplace(next->first, next->second).second)
          open.push_back(next->first);
      }
      if (!moved) {
        EXPECT_TRUE(seen[state]) << "an end state that was not reported as stranded";
        ++search.strandedEnds;
      }
    }
    return search;
  }
};

TEST_F(GuideBoardSearchTest, TheFingerPathEndsInOneTileAndEveryOtherEndIsReportedStranded) {
  for (const int level : {1, 2}) {
    SCOPED_TRACE(level);
    State state = Shipped(level);
    int taps = 0;
    while (state != kDollars && taps < 10) {
      const auto next = Tap(state, 3, 2);
      ASSERT_TRUE(next) << "the finger's tile has a group at tap " << taps + 1;
      EXPECT_FALSE(next->second);
      state = next->first;
      ++taps;
    }
    EXPECT_EQ(state, kDollars) << "the finger's path ends in one tile, turned into dollars";
    EXPECT_LE(taps, 4) << "short enough for a first-time player";

    const Search search = SearchAll(Shipped(level));
    EXPECT_GT(search.dollarEnds, 0u);
    EXPECT_GT(search.strandedEnds, 0u) << "other orders can strand, so the mend is needed";
    RecordProperty("states_level" + std::to_string(level), static_cast<int>(search.states));
  }
}

}  // namespace
