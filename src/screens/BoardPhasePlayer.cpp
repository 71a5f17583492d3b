#include "screens/BoardPhasePlayer.h"

#include <algorithm>

#include "board/BaseItem.h"
#include "board/BoardModel.h"
#include "board/CellItem.h"
#include "core/DelayMgr.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "screens/BoardScreen.h"

namespace {

// How far above its cell a tile of a new board starts, in rows.
constexpr int kEntryRows = 5;

const CellItem* CellOf(const std::unique_ptr<CellItem>& item) {
  return item.get();
}
template <class Entry>
const CellItem* CellOf(const Entry& entry) {
  return entry.item;
}

}  // namespace

BoardPhasePlayer::BoardPhasePlayer(IBoardScreen& screen) : screen_(screen) {}

bool BoardPhasePlayer::Play(const BoardTurn& turn) {
  ++phase_;
  phaseEnded_ = false;
  motions_.clear();
  switch (turn.phase) {
    case BoardPhase::None:
      return false;
    case BoardPhase::Entry:
      if (!HasViews(screen_.Board().GetCellItemList()))
        return false;
      PlayEntry();
      break;
    case BoardPhase::Collapse:
      if (!HasViews(turn.moves))
        return false;
      PlayCollapse(turn);
      break;
    case BoardPhase::Drop:
      if (!HasViews(turn.falls))
        return false;
      PlayDrop(turn);
      break;
    case BoardPhase::Refill:
      if (!HasViews(turn.newItems))
        return false;
      PlayRefill(turn);
      break;
  }
  engine::StartRoutine(screen_.Screen(), WatchPhase(phase_, turn.phase == BoardPhase::Collapse));
  return true;
}

// A phase plays only when every tile it moves has a view (a broken tile template leaves none),
// so its motions all end; otherwise the board goes on without them.
template <class List>
bool BoardPhasePlayer::HasViews(const List& list) const {
  if (list.empty())
    return false;
  for (const auto& entry : list) {
    if (screen_.ItemOf(CellOf(entry)) == nullptr)
      return false;
  }
  return true;
}

size_t BoardPhasePlayer::AddMotion(engine::Node& node) {
  motions_.push_back({&node});
  return motions_.size() - 1;
}

bool BoardPhasePlayer::Landed(uint64_t phase, size_t motion) {
  if (phase != phase_ || phaseEnded_)
    return false;
  motions_[motion].landed = true;
  return std::all_of(motions_.begin(), motions_.end(), [](const Motion& m) { return m.landed; });
}

void BoardPhasePlayer::EndPhase(uint64_t phase) {
  if (phase != phase_ || phaseEnded_)
    return;
  phaseEnded_ = true;
  screen_.Board().OnPhaseEnded();
}

// Ends the phase on the frame after its last motion lands (with endOnLanding), or once every
// motion has landed or been lost: a tile whose node died took its tween along, and nothing else
// would end the phase.
engine::Routine BoardPhasePlayer::WatchPhase(uint64_t phase, bool endOnLanding) {
  bool landed = false;
  co_await engine::WaitUntil([this, phase, &landed] {
    if (phase != phase_ || phaseEnded_)
      return true;
    landed = true;
    bool over = true;
    for (const Motion& motion : motions_) {
      landed = landed && motion.landed;
      over = over && (motion.landed || motion.lost || !motion.node);
    }
    return over;
  });
  if (phase != phase_ || phaseEnded_ || (landed && !endOnLanding))
    co_return;
  if (!landed)
    engine::Log::Warning("a board phase lost a tile's node; it ends without it");
  EndPhase(phase);
}

// Rows land one after the other, each tile from five rows above its cell; the last landing ends
// the phase.
void BoardPhasePlayer::PlayEntry() {
  for (int r = 0; r < screen_.Board().y; ++r) {
    for (const auto& cell : screen_.Board().GetCellItemList()) {
      if (cell->y != r)
        continue;
      BaseItem* view = screen_.ItemOf(cell.get());
      view->SetPosByXY(cell->x, cell->y - kEntryRows);
      view->GetNode().SetAsLastSibling();
      const size_t motion = AddMotion(view->GetNode());
      engine::Handle<BaseItem> tile = view;
      DelayMgr::Instance().DelayCallFunc(
          screen_.Screen(), IBoardScreen::kEntryRowDelay * static_cast<float>(r),
          [this, tile, r, phase = phase_, motion] {
            BaseItem* item = tile.Get();
            if (item == nullptr) {
              if (phase == phase_)
                motions_[motion].lost = true;
              return;
            }
            engine::Tweens::AnchorPosY(item->GetNode(), -screen_.CellSize() * static_cast<float>(r),
                                       IBoardScreen::kEntryFall)
                .OnComplete([this, phase, motion] {
                  if (Landed(phase, motion))
                    EndPhase(phase);
                });
          });
    }
  }
}

// The wave ends on the frame after its last move lands (WatchPhase).
void BoardPhasePlayer::PlayCollapse(const BoardTurn& turn) {
  for (const ItemMove& move : turn.moves) {
    engine::Node& node = screen_.ItemOf(move.item)->GetNode();
    node.SetAsLastSibling();
    const size_t motion = AddMotion(node);
    engine::Handle<engine::Node> moving = &node;
    engine::Tweens::AnchorPos(node, screen_.GetPos(move.x, move.y), IBoardScreen::kCollapseMove)
        .OnComplete([this, moving, phase = phase_, motion] {
          if (engine::Node* arrived = moving.Get())
            arrived->SetActive(false);
          Landed(phase, motion);
        });
  }
}

void BoardPhasePlayer::PlayDrop(const BoardTurn& turn) {
  for (const ItemFall& fall : turn.falls) {
    engine::Node& node = screen_.ItemOf(fall.item)->GetNode();
    const glm::vec2 end = node.AnchoredPosition() +
                          glm::vec2(0.0f, -screen_.CellSize() * static_cast<float>(fall.rows));
    const size_t motion = AddMotion(node);
    engine::Tweens::AnchorPos(node, end, IBoardScreen::kDropFall)
        .OnComplete([this, phase = phase_, motion] {
          if (Landed(phase, motion))
            EndPhase(phase);
        });
  }
}

void BoardPhasePlayer::PlayRefill(const BoardTurn& turn) {
  for (const NewItem& entering : turn.newItems) {
    BaseItem* view = screen_.ItemOf(entering.item);
    view->SetPosByXY(entering.item->x, entering.startRow);
    const size_t motion = AddMotion(view->GetNode());
    engine::Tweens::AnchorPos(view->GetNode(), screen_.GetPos(entering.item->x, entering.item->y),
                              IBoardScreen::kRefillSlide)
        .OnComplete([this, phase = phase_, motion] {
          if (Landed(phase, motion))
            EndPhase(phase);
        });
  }
}
