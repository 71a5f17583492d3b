#pragma once

#include <glm/vec2.hpp>

class BaseItem;
class BoardModel;
struct CellItem;

namespace engine {
class Button;
class Component;
class GridLayout;
class Node;
}  // namespace engine

// What the board screen's parts (tiles, phase player, focus, finger) ask of the screen, so that
// they need not know the window that holds them.
class IBoardScreen {
 public:
  // The phases' timings, in seconds: a new board's rows start one after another and fall; a
  // collapse, a drop and a refill each play one tween.
  static constexpr float kEntryRowDelay = 0.2f;
  static constexpr float kEntryFall = 0.2f;
  static constexpr float kCollapseMove = 0.16f;
  static constexpr float kDropFall = 0.1f;
  static constexpr float kRefillSlide = 0.1f;
  // The guide finger's cell.
  static constexpr int kFingerX = 3;
  static constexpr int kFingerY = 2;

  virtual ~IBoardScreen() = default;

  virtual BoardModel& Board() = 0;
  // The component that owns the screen: routines, delayed calls and focus bindings live on it.
  virtual engine::Component& Screen() = 0;
  // The tile node of a model tile; nullptr when it has none.
  virtual BaseItem* ItemOf(const CellItem* cell) const = 0;
  virtual BaseItem* GetBaseItem(int column, int row) const = 0;
  // A cell's anchored position under the grid, and the distance from one cell to the next.
  virtual glm::vec2 GetPos(int column, int row) const = 0;
  virtual float CellSize() const = 0;
  virtual bool IsGuideLevel() const = 0;
  // The screen's nodes from its template; each may be missing (nullptr).
  virtual engine::GridLayout* Grid() const = 0;
  virtual engine::Node* FocusNode() const = 0;
  virtual engine::Node* FingerParent() const = 0;
  virtual engine::Node* FingerHand() const = 0;
  virtual engine::Button* FingerButton() const = 0;
};
