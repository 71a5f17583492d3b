/*
 * Holds pointer events, keys and typed text in three queues inside the running app's context and
 * hands each one over whole. Order is kept within a queue, not between queues.
 */
#include "engine/input/Input.h"

#include "engine/app/Context.h"

namespace engine {

// What waits for one app's next input phase.
struct InputQueues {
  std::vector<PointerEvent> pointers;
  std::vector<Key> keys;
  std::vector<std::string> texts;
};

namespace {

InputQueues& Queues() {
  Context& context = Context::Running();
  return context.Make(context.input);
}

template <class T>
std::vector<T> Take(std::vector<T>& queue) {
  std::vector<T> taken;
  // The swap empties the queue, so input pushed while the taken batch is being handled waits for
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
