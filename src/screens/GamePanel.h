#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "board/BaseItem.h"
#include "board/BoardHost.h"
#include "board/BoardModel.h"
#include "board/CellFocus.h"
#include "board/HitReceiver.h"
#include "engine/input/PointerHandlers.h"
#include "engine/object/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "player/PlayerInfo.h"
#include "screens/BoardFocus.h"
#include "screens/BoardPhasePlayer.h"
#include "screens/BoardScreen.h"
#include "screens/BoardTiles.h"
#include "screens/GuideFinger.h"
#include "screens/KnapBoard.h"
#include "screens/ReplaceBoard.h"
#include "ui/UIBase.h"

namespace engine {
class ComponentRegistry;
}

// The board screen: the window that holds the board model and answers it as its host, applying
// what the model decided: where a new board comes from (Origin), a turn's yields and a guide
// level's end to the profile and the reward popup, skill taps to the skill windows. Its parts play
// the rest: the tile nodes (BoardTiles), the phases of a turn (BoardPhasePlayer), the keyboard
// highlight (BoardFocus) and the guide finger (GuideFinger). One instance, opened at start and
// never closed; the board's size and creation list come from its template.
class GamePanel : public UIBase,
                  public BoardHost,
                  public FocusRing,
                  public engine::FocusGroup,
                  public IReplaceBoard,
                  public IKnapBoard,
                  public IBoardScreen {
 public:
  // How long a stranded guide board stays before it is laid out again.
  static constexpr float kStrandedPause = 0.8f;

  static GamePanel* Instance();
  // The window kind and its template fields; the board's x, y and initCreateList go to the board.
  static void Register(engine::ComponentRegistry& registry);

  float cellSize = 0;
  engine::Handle<engine::GridLayout> grid;
  engine::Handle<engine::Node> fingerParent;
  engine::Handle<engine::Node> fingerTran;
  engine::Handle<engine::Button> fingerBtn;
  // The keyboard highlight over the focused cell.
  engine::Handle<engine::Node> focusTran;
  // The outline over the tile a waiting replace skill will change.
  engine::Handle<engine::Node> markTran;
  PlayerInfo* playerInfo = nullptr;
  engine::Handle<HitReceiver> hitReceiver;

  void OnCreate() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  // The board is drawn in front of the skill windows so that their tile taps reach it; Escape
  // while a skill waits goes on to that skill's window.
  void OnCancel() override;

  // IBoardScreen, for the parts
  BoardModel& Board() override { return board_; }
  engine::Component& Screen() override { return *this; }
  float CellSize() const override { return cellSize; }
  engine::GridLayout* Grid() const override { return grid.Get(); }
  engine::Node* FocusNode() const override { return focusTran.Get(); }
  engine::Node* FingerParent() const override { return fingerParent.Get(); }
  engine::Node* FingerHand() const override { return fingerTran.Get(); }
  engine::Button* FingerButton() const override { return fingerBtn.Get(); }

  // A board from its source, with the guide finger: a guide level's list, else the saved board,
  // else random values.
  void ShowCells();
  // The one way to a new board after the first: every tile given back, the saved board emptied
  // unless kept, then ShowCells.
  void NewBoard(bool keepSaved);
  BaseItem* LoadItem(const ItemInfo& info);
  // The catcher takes every tap off the board exactly while a guide board is played.
  void SetHitReceiverState();
  void ShowFinger();
  void SwapNumItem(BaseItem& a, BaseItem& b);
  // The tiles in the model's list order.
  std::vector<BaseItem*> GetCellItemList() const;
  BaseItem* GetBaseItem(int column, int row) const override;
  BaseItem* ItemOf(const CellItem* cell) const override { return tiles_.ItemOf(cell); }

  // FocusRing; the highlight stays on its cell while a turn the keyboard started plays.
  void ShowFocus(engine::Node* target) override { focus_.Show(target); }
  void HideFocus(const engine::Node& target) override { focus_.Hide(target); }
  // FocusGroup: the finger's button on a guide board, else the tile nearest the centre.
  engine::Node* EntryTarget() override { return focus_.EntryTarget(); }
  // IReplaceBoard
  void SetItemPicker(engine::Component* owner, IItemPicker* picker) override;
  void MarkTile(BaseItem* tile) override;
  void EndReplace() override;
  // What the replace window is handed when the HUD opens it.
  ReplaceBoardLink ReplaceLink() { return {this, this}; }
  // IKnapBoard
  void EndKnapsack() override;
  // What the knapsack window is handed when the HUD opens it.
  KnapBoardLink KnapLink() { return {this, this}; }

  // BoardHost
  glm::vec2 GetPos(int column, int row) const override;
  void OnItemLoaded(CellItem& item) override { tiles_.Load(item); }
  void OnItemClicked(const CellItem& item) override { focus_.OnItemClicked(item); }
  void OnTapRefused(CellItem& item) override { tiles_.Refuse(item); }
  void OnItemShown(CellItem& item) override { tiles_.Show(item); }
  void OnItemMerged(CellItem& item) override { tiles_.Merge(item); }
  void OnItemMoved(CellItem& item) override { tiles_.Move(item); }
  void OnItemHidden(CellItem& item) override { tiles_.Hide(item); }
  void OnItemEnterPool(CellItem& item) override { tiles_.GiveBack(item); }
  glm::vec3 GetWorldPos(const CellItem& item) const override;
  bool PlayPhase(const BoardTurn& turn) override { return phases_.Play(turn); }
  bool PlayDollarFlights(const std::vector<DollarFlight>& flights) override;
  // A guide level whose board came from its list; a level whose list could not be read plays
  // as a normal board.
  bool IsGuideLevel() const override;
  void OnSnapshot(const std::vector<ItemInfo>& itemInfos) override;
  void ShowOrHideFinger(bool isShow) override;
  void OnReset() override;
  void OnKnapsackStarted() override;
  void OnReplaceTap(CellItem& item) override;
  void OnTurnSettled(const TurnYield& yield) override;
  // The profile's level and saved board as they stand; always a board.
  std::optional<BoardOrigin> Origin() const override;
  void OnGuideLevelRaised() override;
  // The finger and the input catcher for the new board, then the gold and E_GuideLevelEnd.
  void OnGuideLevelEnd(int gold) override;
  void OnGuideBoardStranded() override;

 private:
  // One gold flight to the balance; `arrived` runs once, when it lands. The amount shows just
  // above the tile at `startPos`, between its number and the number of the tile above.
  void FlyGold(int value, glm::vec3 startPos, std::function<void()> arrived);

  BoardModel board_{*this};
  BoardTiles tiles_{*this};
  BoardPhasePlayer phases_{*this};
  BoardFocus focus_{*this};
  GuideFinger finger_{*this};
  // The first board has been built (Start).
  bool built_ = false;
  engine::Handle<engine::Node> markTarget_;
  // The replace window's picker, while that window is open.
  engine::Handle<engine::Component> pickerOwner_;
  IItemPicker* picker_ = nullptr;
};
