/*
 * Gets a node's listener and checks when it counts as tappable: while it has a click handler and
 * its node is active.
 */
#include "engine/input/PointerListener.h"

#include <gtest/gtest.h>

#include "engine/app/Context.h"
#include "engine/object/Node.h"
#include "engine/object/World.h"

namespace {

using engine::PointerListener;

// Members end in reverse order, so the world is torn down while its context is still current.
class PointerListenerTest : public testing::Test {
 protected:
  engine::Context context_;
  engine::CurrentContext current_{context_};
  engine::World world_;
};

TEST_F(PointerListenerTest, ANodeHasOneListenerThatTheFocusVisitsWhileItHasClickHandlers) {
  engine::Node& node = *world_.CreateRoot("Button");
  PointerListener& listener = PointerListener::Get(node);
  EXPECT_EQ(&PointerListener::Get(node), &listener) << "a second Get adds no second listener";
  EXPECT_FALSE(listener.IsTappable()) << "nothing happens on a click yet";

  int clicks = 0;
  // The id is kept because it is what takes this handler off again.
  const auto id = listener.onClick.Add([&](engine::PointerEventData&) { ++clicks; });
  EXPECT_TRUE(listener.IsTappable());
  node.SetActive(false);
  EXPECT_FALSE(listener.IsTappable()) << "an inactive node is not visited";
  node.SetActive(true);
  listener.onClick.Remove(id);
  EXPECT_FALSE(listener.IsTappable());
  // Adding, removing and asking IsTappable run no handler.
  EXPECT_EQ(clicks, 0);
}

}  // namespace
