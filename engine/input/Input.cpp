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

std::vector<std::string>& Texts() {
  static std::vector<std::string> texts;
  return texts;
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

void Input::PushText(std::string text) {
  Texts().push_back(std::move(text));
}

std::vector<std::string> Input::TakeQueuedText() {
  std::vector<std::string> taken;
  taken.swap(Texts());
  return taken;
}

void Input::Clear() {
  Queue().clear();
  Keys().clear();
  Texts().clear();
}

}  // namespace engine
