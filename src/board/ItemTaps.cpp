/*
 * Decides what a tap on a tile does and reports it as a TapOutcome. Both tile kinds refuse while
 * the board is busy and then offer the tap to a waiting skill. After that a number tile needs a
 * group and a path for every member before a turn starts, while a dollar tile starts a collection
 * in guide levels only.
 */
#include "board/ItemTaps.h"

#include <algorithm>

#include "board/BoardModel.h"
#include "board/CellItem.h"
#include "board/FindPath.h"
#include "util/debug/Print.h"

namespace {

constexpr const char* kBusyText = "正在动画中";

}  // namespace

bool BaseItemTap::IsSkilling(BoardModel& board, CellItem& item) {
  if (board.isKnabSkilling) {
    // Raised before the drop, so further taps on tiles end as Busy while it is set.
    board.isTweening = true;
    board.RemainItemsDrop({&item}, nullptr);
    board.Host().OnKnapsackStarted();
    return true;
  }
  if (board.isReplaceSkilling) {
    board.Host().OnReplaceTap(item);
    return true;
  }
  return false;
}

void BaseItemTap::OnButtonClick(BoardModel& board) {
  if (board.Host().IsGuideLevel()) {
    board.Host().ShowOrHideFinger(false);
  } else {
    board.Host().OnSnapshot(board.GetCurrItemInfos());
  }
}

TapOutcome NumberItemTap::OnButtonClick(BoardModel& board, CellItem& item) {
  if (board.isTweening) {
    Print::Log(kBusyText);
    return TapOutcome::Busy;
  }
  if (IsSkilling(board, item))
    return TapOutcome::Skill;
  std::vector<CellItem*> list = board.GetLinkItem(item);
  if (list.empty()) {
    Print::Log("无相同的");
    return TapOutcome::NoGroup;
  }
  if (list.front()->detailType == DetailType::Number2048) {
    Print::Log("最大值2048了");
    board.Restart();
    return TapOutcome::Reset;
  }
  // Runs after the refusals and the 2048 reset, so those hand over no snapshot, but before the
  // path search, so a tap that ends as NoPath may already have handed one over.
  BaseItemTap::OnButtonClick(board);
  auto pathList = FindWays(board, list, item);
  if (!pathList)
    return TapOutcome::NoPath;
  size_t longest = 0;
  for (const std::vector<Point>& path : *pathList)
    longest = std::max(longest, path.size());
  // A path holds both end cells, so its step count is one less than its size: a longest path of 4
  // nodes gives 3.
  board.MoveToClick(static_cast<int>(longest) - 1, std::move(*pathList), std::move(list), item);
  return TapOutcome::Turn;
}

std::optional<std::vector<std::vector<Point>>> NumberItemTap::FindWays(
    const BoardModel& board, const std::vector<CellItem*>& list, const CellItem& clickItem) {
  std::vector<std::vector<Point>> pathList;
  pathList.reserve(list.size());
  for (const CellItem* member : list) {
    auto path = FindPath::Instance().FindWay(*member, clickItem, list, board.x, board.y);
    if (!path)
      return std::nullopt;
    pathList.push_back(std::move(*path));
  }
  return pathList;
}

TapOutcome DollarItemTap::OnButtonClick(BoardModel& board, CellItem& item) {
  if (board.isTweening || board.IsCollecting()) {
    Print::Error(kBusyText);
    return TapOutcome::Busy;
  }
  if (IsSkilling(board, item))
    return TapOutcome::Skill;
  BaseItemTap::OnButtonClick(board);
  if (!board.Host().IsGuideLevel())
    return TapOutcome::SnapshotOnly;
  board.CollectDollars();
  return TapOutcome::Collection;
}
