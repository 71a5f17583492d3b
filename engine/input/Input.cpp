/*
 * Holds each app's waiting input in three separate queues, which producers append to and a take
 * empties whole; the order between pointers, keys and text is not kept.
 */
#include "engine/input/Input.h"

#include "engine/app/Context.h"

namespace engine {
namespace {

// What waits for one app's next input phase.
struct Waiting {
  std::vector<PointerEvent> pointers;
  std::vector<Key> keys;
  std::vector<std::string> texts;
};

Waiting& Queues() {
  return Context::Running().Get<Waiting>();
}

template <class T>
std::vector<T> Take(std::vector<T>& queue) {
  std::vector<T> taken;
  // The swap leaves the queue empty, so input pushed while the taken batch is handled waits for
  // the next take.
  taken.swap(queue);
  return taken;
}

}  // namespace

void Input::Push(const PointerEvent& event) {
  Queues().pointers.push_back(event);
}

std::vector<PointerEvent> Input::TakeQueued() {
  return Take(Queues().pointers);
}

void Input::PushKey(Key key) {
  Queues().keys.push_back(key);
}

std::vector<Key> Input::TakeQueuedKeys() {
  return Take(Queues().keys);
}

void Input::PushText(std::string text) {
  Queues().texts.push_back(std::move(text));
}

std::vector<std::string> Input::TakeQueuedText() {
  return Take(Queues().texts);
}

}  // namespace engine
