/*
 * Pushes input while one context is current and takes it back under that context or another, to
 * show that the queues belong to the context. A CurrentContext scope decides which game the static
 * Input calls reach, and taking a queue empties it.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Context.h"

namespace {

using engine::Context;
using engine::Input;
using engine::Key;
using engine::PointerEvent;

// Cuts events down to their types, so that a whole list compares in one expectation.
std::vector<PointerEvent::Type> Types(const std::vector<PointerEvent>& events) {
  std::vector<PointerEvent::Type> types;
  for (const PointerEvent& event : events)
    types.push_back(event.type);
  return types;
}

TEST(InputTest, EachRunningGameTakesItsOwnQueuesInTheOrderPushedAndOnce) {
  Context first;
  Context second;
  {
    engine::CurrentContext running(first);
    Input::Push({PointerEvent::Type::Down, {10, 20}});
    Input::Push({PointerEvent::Type::Up, {10, 20}});
    Input::PushKey(Key::Tab);
    Input::PushText("ab");
  }
  {
    engine::CurrentContext running(second);
    Input::PushKey(Key::Escape);
    EXPECT_TRUE(Input::TakeQueued().empty()) << "the other game's taps stay with it";
    EXPECT_EQ(Input::TakeQueuedKeys(), std::vector<Key>{Key::Escape});
  }
  // Back in the first game, whose input has waited untouched while the second one pushed and took
  // its own.
  engine::CurrentContext running(first);
  const std::vector<PointerEvent> taken = Input::TakeQueued();
  EXPECT_EQ(Types(taken),
            (std::vector<PointerEvent::Type>{PointerEvent::Type::Down, PointerEvent::Type::Up}));
  EXPECT_EQ(taken.front().position, glm::vec2(10, 20));
  EXPECT_EQ(Input::TakeQueuedKeys(), std::vector<Key>{Key::Tab});
  EXPECT_EQ(Input::TakeQueuedText(), std::vector<std::string>{"ab"});
  // A second take finds nothing, so no tap, key or text is handled twice.
  EXPECT_TRUE(Input::TakeQueued().empty());
  EXPECT_TRUE(Input::TakeQueuedKeys().empty());
  EXPECT_TRUE(Input::TakeQueuedText().empty());
}

}  // namespace
