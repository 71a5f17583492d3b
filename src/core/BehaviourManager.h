#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/BehaviourSingleton.h"

enum class UpdateType : int {
  MoveTo = 0,
};

// An action run every frame until it reports that it is done.
class UpdateAction {
 public:
  explicit UpdateAction(std::function<bool()> action) : Action(std::move(action)) {}

  // True: keep running; false: done. An absent action counts as done.
  std::function<bool()> Action;
  // Called once when the action ends (done or removed), not when it is replaced.
  std::function<void()> OnComplete;
};

// An action polled on a timer: FrameAction every frame, Action every `repeatTime` seconds.
class InvokeRepeatAction {
 public:
  InvokeRepeatAction(float repeatSeconds, std::function<void()> frameAction,
                     std::function<bool()> action)
      : Action(std::move(action)), FrameAction(std::move(frameAction)), repeatTime(repeatSeconds) {}

  // One frame of `deltaTime` seconds: calls FrameAction, then, once `timer` reaches
  // `repeatTime`, restarts the timer and returns Action's keep-running flag.
  bool Excute(float deltaTime);

  std::function<bool()> Action;
  std::function<void()> FrameAction;
  float repeatTime = 0;
  float timer = 0;
};

// Keyed, self-ending per-frame actions: per key a repeat action, and per key and UpdateType an
// update action. Actions are shared, so a caller may set OnComplete after adding one.
//
// Each frame the repeat actions run, then the update actions, each over a copy of the keys (in
// key order) taken when its step begins: entries removed by a callback before they are reached
// are skipped, entries added by a callback first run on the next frame. An ended action leaves
// its table before its OnComplete runs, so OnComplete may add a successor under the same key.
class BehaviourManager : public BehaviourSingleton<BehaviourManager> {
 public:
  // Its place in the game.
  static constexpr engine::Handle<BehaviourManager> Game::*kInGame = &Game::behaviours;

  // Stores `ac` under `id`, replacing the action stored there.
  void AddInvokeRepeatAction(const std::string& id, std::shared_ptr<InvokeRepeatAction> ac);
  // Stores `ac` under (`id`, `updateType`), replacing the action stored there without calling
  // the replaced one's OnComplete.
  void AddUpdateAction(const std::string& id, UpdateType updateType,
                       std::shared_ptr<UpdateAction> ac);
  // Ends the action stored under (`id`, `updateType`), if any: removes it, then calls its
  // OnComplete.
  void RemoveUpdateAction(const std::string& id, UpdateType updateType);

  void Update() override;

 private:
  using UpdateTable = std::map<UpdateType, std::shared_ptr<UpdateAction>>;

  // Removes (`id`, `updateType`) if it still holds `action`, and the key with its last type.
  void Drop(const std::string& id, UpdateType updateType, const UpdateAction* action);
  // Actions run every frame: while any is listed, an idle window must not sleep.
  void KeepAwake() const;
  void RunRepeatActions(float deltaTime);
  void RunUpdateActions();

  std::map<std::string, std::shared_ptr<InvokeRepeatAction>> invokeRepeatActions;
  // A key is present only while its table is not empty.
  std::map<std::string, UpdateTable> updateActions;
};
