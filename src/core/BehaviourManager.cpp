/*
 * Runs keyed callbacks once per frame until they report that they are done. Update drives the
 * repeat actions first and the update actions second, and both loops look entries up again around
 * callbacks, because a callback may change the tables being walked. Adding an action or finishing
 * a pass requests another frame while anything is listed.
 */
#include "core/BehaviourManager.h"

#include <utility>
#include <vector>

#include "engine/loop/App.h"
#include "engine/loop/Time.h"

namespace {

// A copy of the keys lets callbacks add or erase map entries without invalidating the loop that
// runs them.
template <class Map>
std::vector<typename Map::key_type> KeysOf(const Map& map) {
  std::vector<typename Map::key_type> keys;
  keys.reserve(map.size());
  for (const auto& entry : map)
    keys.push_back(entry.first);
  return keys;
}

void Complete(const UpdateAction& action) {
  if (action.OnComplete)
    action.OnComplete();
}

}  // namespace

bool InvokeRepeatAction::Excute(float deltaTime) {
  if (FrameAction)
    FrameAction();
  timer += deltaTime;
  if (timer < repeatTime)
    return true;
  // The overshoot is dropped: with a repeat time of 1, a timer at 1.2 restarts from 0, not 0.2.
  timer = 0;
  return Action ? Action() : false;
}

void BehaviourManager::AddInvokeRepeatAction(const std::string& id,
                                             std::shared_ptr<InvokeRepeatAction> ac) {
  if (ac == nullptr)
    return;
  invokeRepeatActions[id] = std::move(ac);
  KeepAwake();
}

void BehaviourManager::AddUpdateAction(const std::string& id, UpdateType updateType,
                                       std::shared_ptr<UpdateAction> ac) {
  if (ac == nullptr)
    return;
  updateActions[id][updateType] = std::move(ac);
  KeepAwake();
}

void BehaviourManager::RemoveUpdateAction(const std::string& id, UpdateType updateType) {
  auto key = updateActions.find(id);
  if (key == updateActions.end())
    return;
  auto type = key->second.find(updateType);
  if (type == key->second.end())
    return;
  // This shared copy keeps the action alive after Drop erases the table's reference, so its
  // OnComplete can still run.
  const std::shared_ptr<UpdateAction> action = type->second;
  Drop(id, updateType, action.get());
  Complete(*action);
}

void BehaviourManager::Drop(const std::string& id, UpdateType updateType,
                            const UpdateAction* action) {
  auto key = updateActions.find(id);
  if (key == updateActions.end())
    return;
  auto type = key->second.find(updateType);
  // Comparing pointers spares a successor stored under the same key while the old action ran.
  if (type != key->second.end() && type->second.get() == action)
    key->second.erase(type);
  if (key->second.empty())
    updateActions.erase(key);
}

void BehaviourManager::Update() {
  RunRepeatActions(engine::Time::DeltaTime());
  RunUpdateActions();
  KeepAwake();
}

void BehaviourManager::KeepAwake() const {
  engine::App* app = engine::App::Current();
  if (app != nullptr && (!invokeRepeatActions.empty() || !updateActions.empty()))
    app->RequestFrame();
}

void BehaviourManager::RunRepeatActions(float deltaTime) {
  if (invokeRepeatActions.empty())
    return;
  for (const std::string& id : KeysOf(invokeRepeatActions)) {
    auto found = invokeRepeatActions.find(id);
    if (found == invokeRepeatActions.end())
      continue;
    // Held here: the action may replace itself while it runs.
    const std::shared_ptr<InvokeRepeatAction> action = found->second;
    if (action->Excute(deltaTime))
      continue;
    // Looked up afresh because the callback may have erased or replaced the entry, leaving the
    // earlier iterator invalid or pointing at a successor.
    found = invokeRepeatActions.find(id);
    if (found != invokeRepeatActions.end() && found->second == action)
      invokeRepeatActions.erase(found);
  }
}

void BehaviourManager::RunUpdateActions() {
  if (updateActions.empty())
    return;
  for (const std::string& id : KeysOf(updateActions)) {
    auto key = updateActions.find(id);
    if (key == updateActions.end())
      continue;
    for (UpdateType updateType : KeysOf(key->second)) {
      // An earlier callback may have emptied and erased this id's table, so both lookups are
      // repeated for each type.
      key = updateActions.find(id);
      if (key == updateActions.end())
        break;
      auto type = key->second.find(updateType);
      if (type == key->second.end())
        continue;
      // Held here: the action may remove or replace itself while it runs.
      const std::shared_ptr<UpdateAction> action = type->second;
      if (action->Action && action->Action())
        continue;
      Drop(id, updateType, action.get());
      Complete(*action);
    }
  }
}
