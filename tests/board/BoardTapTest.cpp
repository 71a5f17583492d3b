/*
 * Taps tiles on a real board and follows the whole turn through what the host recorded. A normal
 * tap takes a snapshot, collapses the group into the tapped tile wave by wave, lets tiles drop,
 * refills the gaps from above and then reports score and gold. The 2048 reset, the two skills,
 * guide levels and dollar tiles branch off from that path. Without host.motions a turn is finished
 * when Tap returns; with it, the test has to end each phase or flight itself.
 */
#include "board/BoardModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/BoardFixture.h"
#include "engine/log/Log.h"

namespace {

using test::Cell;
using test::PhaseRecord;
using Move = PhaseRecord::Move;
using Fall = PhaseRecord::Fall;

class BoardTapTest : public test::BoardFixture {
 protected:
  // Lists the recorded phases in playing order, so a test can compare the course of a whole turn
  // at once.
  std::vector<BoardPhase> PhaseKinds() const {
    std::vector<BoardPhase> kinds;
    for (const PhaseRecord& phase : host.phases)
      kinds.push_back(phase.phase);
    return kinds;
  }
  // Searches from the back, so after several taps the newest turn is found. The reference points
  // into host.phases and must not be kept across another tap or a Forget.
  const PhaseRecord& Last(BoardPhase kind) const {
    const auto found = std::find_if(host.phases.rbegin(), host.phases.rend(),
                                    [kind](const PhaseRecord& p) { return p.phase == kind; });
    EXPECT_NE(found, host.phases.rend());
    return *found;
  }
};

TEST_F(BoardTapTest, TileWithoutEdgeNeighbourChangesNothing) {
  // The three 2s touch at their corners alone, and a diagonal does not make a group.
  Build(2, {{1, 1}, {2, 2}, {0, 0}});
  const std::vector<ItemInfo> before = board.GetCurrItemInfos();
  engine::LogCapture log;

  EXPECT_EQ(board.Tap(At(1, 1)), TapOutcome::NoGroup);

  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "无相同的"));
  EXPECT_EQ(board.GetCurrItemInfos(), before);
  EXPECT_TRUE(host.snapshots.empty());
  EXPECT_TRUE(host.phases.empty());
  EXPECT_FALSE(board.isTweening);
}

TEST_F(BoardTapTest, TwoTwosMakeAFourAndOneNewTopTile) {
  Build(2, {{1, 2}, {1, 1}});
  const std::vector<ItemInfo> before = board.GetCurrItemInfos();

  EXPECT_EQ(board.Tap(At(1, 2)), TapOutcome::Turn);

  ASSERT_EQ(host.snapshots.size(), 1u);
  // The snapshot equals the board before the tap, so it is taken before anything merges.
  EXPECT_EQ(host.snapshots[0], before);
  EXPECT_EQ(PhaseKinds(),
            (std::vector{BoardPhase::Collapse, BoardPhase::Drop, BoardPhase::Refill}));
  EXPECT_EQ(host.phases[0].moves, (std::vector<Move>{{{1, 1}, {1, 2}}}));
  // The member's cell (1, 1) is empty after the collapse, so the 128 above it comes down one row.
  EXPECT_EQ(host.phases[1].falls, (std::vector<Fall>{{{1, 0}, 1}}));
  const PhaseRecord& refill = host.phases[2];
  ASSERT_EQ(refill.newItems.size(), 1u);
  EXPECT_EQ(refill.newItems[0].cell, (Cell{1, 0}));
  // Row -1 is the one just above the board, from which the new tile drops in.
  EXPECT_EQ(refill.newItems[0].startRow, -1);
  EXPECT_TRUE(refill.newItems[0].kind == 2 || refill.newItems[0].kind == 4);

  EXPECT_EQ(At(1, 2).Id(), 4);
  EXPECT_EQ(At(1, 1).Id(), 128);
  ASSERT_EQ(host.yields.size(), 1u);
  // In these tests the score is 2 * exponent of the kind * tiles in the group: for two 2s, 2 * 1 *
  // 2 = 4.
  EXPECT_EQ(host.yields[0].scoreGain, 4);
  EXPECT_TRUE(host.yields[0].goldAwards.empty());
  // The tapped tile is not given back, because it stays on the board and takes the new kind.
  EXPECT_EQ(host.givenBack, (std::vector<ItemInfo>{{DetailType::Number2, 1, 1}}));
  EXPECT_TRUE(Full());
  EXPECT_FALSE(board.isTweening);
}

// A column of three members above the tapped tile: the farthest moves first, one cell per wave,
// nothing falls, and the column refills from its lowest empty cell up.
TEST_F(BoardTapTest, ChainCollapsesFarthestFirstAndRefillsFromTheBottom) {
  Build(8, {{2, 0}, {2, 1}, {2, 2}, {2, 3}});

  EXPECT_EQ(board.Tap(At(2, 3)), TapOutcome::Turn);

  EXPECT_EQ(PhaseKinds(), (std::vector{BoardPhase::Collapse, BoardPhase::Collapse,
                                       BoardPhase::Collapse, BoardPhase::Refill}));
  // Waves are numbered by the distance from the tapped tile and play downwards: (2, 0) is three
  // steps from (2, 3).
  EXPECT_EQ(host.phases[0].wave, 3);
  EXPECT_EQ(host.phases[0].moves, (std::vector<Move>{{{2, 0}, {2, 1}}}));
  EXPECT_EQ(host.phases[1].moves, (std::vector<Move>{{{2, 1}, {2, 2}}}));
  EXPECT_EQ(host.phases[2].moves, (std::vector<Move>{{{2, 2}, {2, 3}}}));
  const auto& created = host.phases[3].newItems;
  ASSERT_EQ(created.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The new tiles land in rows 2, 1 and 0 and start in rows -1, -2 and -3, so each falls three
    // rows and they keep their spacing.
    EXPECT_EQ(created[static_cast<size_t>(i)].cell, (Cell{2, 2 - i}));
    EXPECT_EQ(created[static_cast<size_t>(i)].startRow, -1 - i);
  }
  // A merge doubles the kind once, whatever the size of the group: four 8s make one 16.
  EXPECT_EQ(At(2, 3).Id(), 16);
  EXPECT_EQ(host.yields[0].scoreGain, 2 * 3 * 4);
  EXPECT_TRUE(host.yields[0].goldAwards.empty());
  EXPECT_TRUE(Full());
}

TEST_F(BoardTapTest, RemovedMemberBelowMakesTheTappedTileFall) {
  Build(2, {{2, 1}, {2, 2}});

  board.Tap(At(2, 1));

  // The member at (2, 2) leaves a gap below the tapped tile, so that tile falls too and the new 4
  // ends at (2, 2).
  EXPECT_EQ(Last(BoardPhase::Drop).falls, (std::vector<Fall>{{{2, 0}, 1}, {{2, 1}, 1}}));
  EXPECT_EQ(At(2, 2).Id(), 4);
  EXPECT_EQ(Last(BoardPhase::Refill).newItems[0].cell, (Cell{2, 0}));
  EXPECT_TRUE(Full());
}

TEST_F(BoardTapTest, TappedFourWithTwoMembersWorkedExample) {
  Build(4, {{2, 2}, {2, 1}, {1, 2}});

  board.Tap(At(2, 2));

  EXPECT_EQ(PhaseKinds(),
            (std::vector{BoardPhase::Collapse, BoardPhase::Drop, BoardPhase::Refill}));
  EXPECT_EQ(host.phases[0].moves, (std::vector<Move>{{{2, 1}, {2, 2}}, {{1, 2}, {2, 2}}}));
  // Column 1 lost (1, 2), so the two tiles above it fall; column 2 lost (2, 1), so one does. The
  // falls are listed row by row and not column by column.
  EXPECT_EQ(host.phases[1].falls, (std::vector<Fall>{{{1, 0}, 1}, {{2, 0}, 1}, {{1, 1}, 1}}));
  const auto& created = host.phases[2].newItems;
  ASSERT_EQ(created.size(), 2u);
  // Column 2 is refilled before column 1, matching the order of the members in the collapse.
  EXPECT_EQ(created[0].cell, (Cell{2, 0}));
  EXPECT_EQ(created[1].cell, (Cell{1, 0}));
  for (const auto& item : created) {
    EXPECT_EQ(item.startRow, -1);
    EXPECT_TRUE(item.kind == 2 || item.kind == 4);
  }
  EXPECT_EQ(At(2, 2).Id(), 8);
  // Three 4s score 2 * 2 * 3 = 12.
  EXPECT_EQ(host.yields[0].scoreGain, 12);
  EXPECT_TRUE(host.yields[0].goldAwards.empty());
  EXPECT_TRUE(Full());
}

TEST_F(BoardTapTest, GroupOfSixPaysGoldPerTileInSearchOrder) {
  Build(4, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}});

  board.Tap(At(0, 0));

  ASSERT_EQ(host.yields.size(), 1u);
  const TurnYield& yield = host.yields[0];
  EXPECT_EQ(yield.scoreGain, 24);
  // The search order: the tapped tile, its neighbours (1, 0) and (0, 1), then the tiles at
  // distance two. Gold awards follow this order.
  const std::vector<Cell> order{{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}};
  ASSERT_EQ(yield.goldAwards.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(yield.goldAwards[i].gold, 20);
    EXPECT_EQ(yield.goldAwards[i].startPos,
              glm::vec3(static_cast<float>(order[i].x), -static_cast<float>(order[i].y), 0.0f));
  }
  // The start positions are used up by the turn; left over, they would mix with those of the next
  // group.
  EXPECT_TRUE(board.removesStartPos.empty());
  std::vector<ItemInfo> givenBack;
  // Members are given back in reverse search order. The loop stops one short of the end to leave
  // out the tapped tile, which stays on the board.
  for (auto cell = order.rbegin(); cell + 1 != order.rend(); ++cell) {
    givenBack.emplace_back(DetailType::Number4, cell->x, cell->y);
  }
  EXPECT_EQ(host.givenBack, givenBack);
  EXPECT_TRUE(Full());
}

TEST_F(BoardTapTest, GoldStartsAtFiveTiles) {
  // Runs on both sides of the threshold: four tiles pay nothing, five pay one award each.
  for (size_t n : {4u, 5u}) {
    SCOPED_TRACE(n);
    board.ClearCellItems();
    // Drops the tiles recorded by the clearing and the yield of the round before, so that exactly
    // one yield is expected.
    host.Forget();
    const std::vector<Cell> row{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    Build(2, std::vector<Cell>(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n)));

    board.Tap(At(0, 0));

    ASSERT_EQ(host.yields.size(), 1u);
    EXPECT_EQ(host.yields[0].scoreGain, 2 * static_cast<int>(n));
    EXPECT_EQ(host.yields[0].goldAwards.size(), n == 5 ? 5u : 0u);
  }
}

TEST_F(BoardTapTest, TwoThousandFortyEightsFromTwo1024sThenAResetWithoutScore) {
  Build(1024, {{4, 4}, {4, 3}});

  board.Tap(At(4, 4));

  EXPECT_EQ(At(4, 4).Id(), 2048);
  // These four are also the list that GetRandomListByNum gives for 1024, so a new 2048 never
  // enters by refill.
  const std::set<int> candidates{128, 256, 512, 1024};
  EXPECT_TRUE(candidates.count(Last(BoardPhase::Refill).newItems[0].kind));

  // Nine draws of the refill of a larger merge: all from the values below the 2048.
  board.ClearCellItems();
  // Ten tiles in the two bottom rows merge into one, which leaves nine cells to refill.
  Build(1024, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}});
  board.Tap(At(4, 4));
  EXPECT_EQ(At(4, 4).Id(), 2048);
  ASSERT_EQ(Last(BoardPhase::Refill).newItems.size(), 9u);
  for (const auto& item : Last(BoardPhase::Refill).newItems) {
    EXPECT_TRUE(candidates.count(item.kind)) << item.kind;
  }

  board.ClearCellItems();
  // 2048 is the highest value, so this pair cannot merge and leads to a reset instead.
  Build(2048, {{0, 0}, {0, 1}});
  // Forgets the two merges above as well as the cleared tiles, or the counts below would include
  // them.
  host.Forget();
  engine::LogCapture log;

  EXPECT_EQ(board.Tap(At(0, 1)), TapOutcome::Reset);

  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "最大值2048了"));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"reset"}));
  // The recording host's OnReset just builds a new board, so it is the model that gives the 25 old
  // tiles back.
  EXPECT_EQ(host.givenBack.size(), 25u);
  EXPECT_TRUE(host.yields.empty());
  EXPECT_TRUE(host.snapshots.empty());
  // The Entry phase belongs to the new board; the tapped pair itself plays no Collapse.
  EXPECT_EQ(PhaseKinds(), (std::vector{BoardPhase::Entry}));
  EXPECT_TRUE(Full());
  for (int kind : Kinds())
    EXPECT_TRUE(kind == 2 || kind == 4) << kind;
}

TEST_F(BoardTapTest, BusyBoardRefusesTapsWhileThePhasesPlay) {
  // Every phase now waits for OnPhaseEnded, so the state between two phases can be looked at.
  host.motions = true;
  Build(2, {{1, 2}, {1, 1}});

  ASSERT_EQ(board.Tap(At(1, 2)), TapOutcome::Turn);
  EXPECT_TRUE(board.isTweening);
  EXPECT_EQ(board.Turn().phase, BoardPhase::Collapse);

  engine::LogCapture log;
  EXPECT_EQ(board.Tap(At(3, 3)), TapOutcome::Busy);
  EXPECT_EQ(board.TapDollar(At(3, 3)), TapOutcome::Busy);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "正在动画中"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "正在动画中"));
  // Still the one snapshot of the accepted tap: a refused tap records nothing.
  EXPECT_EQ(host.snapshots.size(), 1u);

  // The member keeps its cell through the collapse and is hidden when its move ends.
  CellItem& member = *board.Turn().moves[0].item;
  EXPECT_EQ(test::CellOf(member), (Cell{1, 1}));
  board.OnPhaseEnded();
  EXPECT_FALSE(member.shown);
  // The tapped tile takes its new kind when the collapse ends, not when the tap is made.
  EXPECT_EQ(At(1, 2).Id(), 4);
  ASSERT_EQ(board.Turn().phase, BoardPhase::Drop);
  CellItem& faller = *board.Turn().falls[0].item;
  // The faller keeps its old row while the drop plays and gets the new one when the phase ends, so
  // the start of the motion can be read from the tile.
  EXPECT_EQ(faller.y, 0);

  board.OnPhaseEnded();
  EXPECT_EQ(faller.y, 1);
  ASSERT_EQ(board.Turn().phase, BoardPhase::Refill);
  // The merged member is hidden but still in the list beside the new tile, which makes 26 until
  // the turn settles.
  EXPECT_EQ(board.GetCellItemList().size(), 26u);
  EXPECT_TRUE(host.yields.empty());

  board.OnPhaseEnded();
  EXPECT_EQ(host.yields.size(), 1u);
  EXPECT_FALSE(board.isTweening);
  EXPECT_TRUE(Full());

  // One call too many is reported as an error and does not start or settle anything.
  board.OnPhaseEnded();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no phase is playing"));
}

TEST_F(BoardTapTest, KnapsackRemovesExactlyTheTappedTile) {
  // Two equal neighbours, to show that the skill takes one tile even where a normal tap would
  // merge a group.
  Build(8, {{3, 2}, {3, 1}});
  board.isKnabSkilling = true;
  engine::LogCapture log;

  EXPECT_EQ(board.Tap(At(3, 2)), TapOutcome::Skill);

  EXPECT_EQ(PhaseKinds(), (std::vector{BoardPhase::Drop, BoardPhase::Refill}));
  EXPECT_EQ(host.phases[0].falls, (std::vector<Fall>{{{3, 0}, 1}, {{3, 1}, 1}}));
  const auto& created = host.phases[1].newItems;
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].cell, (Cell{3, 0}));
  EXPECT_TRUE(created[0].kind == 2 || created[0].kind == 4);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "用技能生成的Item"));
  EXPECT_EQ(host.givenBack, (std::vector<ItemInfo>{{DetailType::Number8, 3, 2}}));
  // This is the other 8, which has fallen here from (3, 1).
  EXPECT_EQ(At(3, 2).Id(), 8);
  ASSERT_EQ(host.yields.size(), 1u);
  // The exponent of 8 is 3, so removing one tile scores 12, as much as merging two 8s would.
  EXPECT_EQ(host.yields[0].scoreGain, 4 * 3);
  EXPECT_TRUE(host.yields[0].goldAwards.empty());
  EXPECT_EQ(host.calls, (std::vector<std::string>{"knapsack"}));
  EXPECT_TRUE(host.snapshots.empty());
  EXPECT_FALSE(board.isTweening);
  EXPECT_TRUE(Full());
}

TEST_F(BoardTapTest, ReplaceTapOffersTheTileAndChangesOnlyItsKind) {
  Build(2, {{0, 0}, {1, 0}});
  board.isReplaceSkilling = true;
  const std::vector<ItemInfo> before = board.GetCurrItemInfos();

  // The tap passes the tile to the host and leaves the board alone, although the pair could merge;
  // the kind changes later, through ShowItem.
  EXPECT_EQ(board.Tap(At(0, 0)), TapOutcome::Skill);

  EXPECT_EQ(host.calls, (std::vector<std::string>{"replace"}));
  EXPECT_EQ(board.GetCurrItemInfos(), before);
  EXPECT_TRUE(host.snapshots.empty());
  EXPECT_TRUE(host.phases.empty());
  board.ShowItem(At(0, 0), 512);
  EXPECT_EQ(At(0, 0).Id(), 512);
  EXPECT_TRUE(host.yields.empty());
}

TEST_F(BoardTapTest, GuideLevelMergesWithoutRefillThenCollectsTheDollarBoard) {
  host.guide = true;
  std::vector<int> values(25, 4);
  // The top row is 2s and the other 20 tiles are 4s, so two taps are enough to merge the whole
  // board.
  std::fill(values.begin(), values.begin() + 5, 2);
  board.CreateCells(values);

  EXPECT_EQ(board.Tap(At(0, 0)), TapOutcome::Turn);

  // The members lie one to four cells from the tapped corner, hence four waves, with no Drop or
  // Refill after them.
  EXPECT_EQ(PhaseKinds(), (std::vector(4, BoardPhase::Collapse)));
  EXPECT_EQ(board.GetCellItemList().size(), 21u);
  EXPECT_EQ(At(0, 0).Id(), 4);
  EXPECT_EQ(board.GetBaseItem(1, 0), nullptr);
  EXPECT_TRUE(host.yields.empty());
  EXPECT_TRUE(host.snapshots.empty());
  // The finger is hidden when the turn starts and shown again when it is over.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"finger 0", "finger 1"}));
  EXPECT_EQ(host.givenBack, (std::vector<ItemInfo>{{DetailType::Number2, 4, 0},
                                                   {DetailType::Number2, 3, 0},
                                                   {DetailType::Number2, 2, 0},
                                                   {DetailType::Number2, 1, 0}}));
  EXPECT_FALSE(board.isTweening);

  // The 4 made by the first tap joins the 20 below it, so this tap merges all the tiles that are
  // left and the dollar board takes their place.
  board.Tap(At(2, 2));

  ASSERT_EQ(board.GetCellItemList().size(), 25u);
  for (size_t i = 0; i < 25; ++i) {
    const CellItem& dollar = *board.GetCellItemList()[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(dollar.detailType, DetailType::Dollar);
    EXPECT_EQ(dollar.num, 50.0f);
    // Dollars are created column by column: number 7 stands at column 1, row 2.
    EXPECT_EQ(test::CellOf(dollar), (Cell{static_cast<int>(i / 5), static_cast<int>(i % 5)}));
  }

  // Set after the merges, which were meant to run through, so that the flights alone have to be
  // ended by hand.
  host.motions = true;
  host.calls.clear();
  EXPECT_EQ(board.Tap(At(1, 1)), TapOutcome::Collection);
  ASSERT_EQ(host.flights.size(), 25u);
  // Flights are listed from the last tile to the first.
  EXPECT_EQ(host.flights.front().item, board.GetCellItemList().back().get());
  EXPECT_EQ(host.flights.front().num, 50.0f);
  EXPECT_EQ(board.Tap(At(1, 1)), TapOutcome::Busy);
  // A copy, because the host replaces its own list whenever flights start.
  const std::vector<DollarFlight> flights = host.flights;
  for (const DollarFlight& flight : flights) {
    // Checked before each arrival: the level must not end until the last of the 25 dollars is in.
    // The gold is then 25 * 50 = 1250.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"finger 0"}));
    board.OnDollarFlightArrived(flight.item);
  }
  EXPECT_EQ(host.calls, (std::vector<std::string>{"finger 0", "guide end 1250"}));
  // The host names no origin here, so no next board is built.
  EXPECT_TRUE(board.GetCellItemList().empty());
  EXPECT_TRUE(host.snapshots.empty());
}

// After the last flight the level grows on an empty board, the next level's board is built from
// what the host says then, and only then the level's gold comes.
TEST_F(BoardTapTest, AGuideLevelEndsWithTheLevelRaisedThenTheNextBoardThenTheGold) {
  host.guide = true;
  board.CreateDollars();
  // An origin with nothing filled in leads to a board of random 2s and 4s that drops in.
  host.origin = BoardOrigin{};

  EXPECT_EQ(board.Tap(At(2, 2)), TapOutcome::Collection);

  // The board is empty when the level is raised, and the next board's 25 tiles already stand when
  // the gold is reported.
  EXPECT_EQ(host.tilesAtLevelRaise, (std::vector<size_t>{0}));
  EXPECT_EQ(host.tilesAtGuideEnd, (std::vector<size_t>{25}));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"finger 0", "guide end 1250"}));
  EXPECT_FALSE(board.IsGuideBoard());
  ASSERT_FALSE(host.phases.empty());
  EXPECT_EQ(host.phases.back().phase, BoardPhase::Entry);
  EXPECT_TRUE(Full());
  for (int kind : Kinds())
    EXPECT_TRUE(kind == 2 || kind == 4) << kind;
}

TEST_F(BoardTapTest, DollarTapOutsideAGuideLevelOnlyTakesTheSnapshot) {
  board.CreateDollar(0, 0);

  EXPECT_EQ(board.Tap(At(0, 0)), TapOutcome::SnapshotOnly);

  EXPECT_EQ(host.snapshots.size(), 1u);
  EXPECT_TRUE(host.flights.empty());
  // The dollar is not collected: it stays visible and no flight starts.
  EXPECT_TRUE(At(0, 0).shown);
}

}  // namespace
