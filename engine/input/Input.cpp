#include "engine/input/Input.h"

namespace engine {
namespace {

std::vector<PointerEvent>& Queue() {
  static std::vector<PointerEvent> queue;
  return queue;
}

std::vector<Key>& Keys() {
  static std::vector<Key> keys;
  return keys;
}

}  // namespace

void Input::Push(const PointerEvent& event) {
  Queue().push_back(event);
}

std::vector<PointerEvent> Input::TakeQueued() {
  std::vector<PointerEvent> taken;
  taken.swap(Queue());
  return taken;
}

void Input::PushKey(Key key) {
  Keys().push_back(key);
}

std::vector<Key> Input::TakeQueuedKeys() {
  std::vector<Key> taken;
  taken.swap(Keys());
  return taken;
}

void Input::Clear() {
  Queue().clear();
  Keys().clear();
}

}  // namespace engine
