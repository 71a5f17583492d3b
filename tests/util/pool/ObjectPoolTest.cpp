/*
 * Checks how ObjectPool lends, takes back and refuses objects, and how ListPool does the same for
 * vectors. The fixture's callbacks leave marks on the items, so the tests can tell when the pool
 * ran them, and refusals are read from captured error logs.
 */
#include "util/pool/ObjectPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "util/pool/ListPool.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

constexpr const char* kDoubleRelease =
    "Internal error. Trying to destroy object that is already released to pool.";

struct Item {
  int uses = 0;
  bool cleaned = false;
};

class ObjectPoolTest : public testing::Test {
 protected:
  // The first callback runs on Get and counts uses; the second runs on Release and marks the item.
  ObjectPool<Item> pool{[](Item& item) { ++item.uses; }, [](Item& item) { item.cleaned = true; }};
};

TEST_F(ObjectPoolTest, ReusesReleasedObjectsLastInFirstOut) {
  Item* first = pool.Get();
  EXPECT_EQ(pool.countAll(), 1);
  EXPECT_EQ(pool.countActive(), 1);
  Item* second = pool.Get();
  pool.Release(first);
  // Passing false skips the clean-up callback, yet the item still goes back into the pool.
  pool.Release(second, false);
  EXPECT_EQ(pool.countInactive(), 2);
  EXPECT_TRUE(first->cleaned);
  EXPECT_FALSE(second->cleaned);

  EXPECT_EQ(pool.Get(), second);
  EXPECT_EQ(pool.Get(), first);
  // The count includes the Get that created the item as well as the one that reused it.
  EXPECT_EQ(first->uses, 2);
  EXPECT_EQ(pool.countAll(), 2);
  EXPECT_EQ(pool.countInactive(), 0);
}

TEST_F(ObjectPoolTest, DoubleReleaseIsReportedAndNeverHandsAnObjectOutTwice) {
  struct Case {
    const char* name;
    bool otherInBetween;
  };
  // With another item released in between, the repeated one no longer lies on top, so comparing
  // with the last released item alone would miss it.
  for (const Case& c : {Case{"twice in a row", false}, Case{"others in between", true}}) {
    SCOPED_TRACE(c.name);
    ObjectPool<Item> local;
    Item* item = local.Get();
    Item* other = local.Get();
    LogCapture log;
    local.Release(item);
    if (c.otherInBetween)
      local.Release(other);
    local.Release(item);
    EXPECT_TRUE(log.Contains(LogLevel::Error, kDoubleRelease));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    Item* x = local.Get();
    Item* y = local.Get();
    // Had the item been stored twice, both calls would return it.
    EXPECT_NE(x, y);
  }
}

TEST_F(ObjectPoolTest, ObjectNotMadeByThePoolIsRefused) {
  Item stranger;
  LogCapture log;
  // A refused object is neither stored nor cleaned, and null is refused with an error too.
  pool.Release(&stranger);
  pool.Release(nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(pool.countInactive(), 0);
  EXPECT_FALSE(stranger.cleaned);
}

TEST(ListPoolTest, ReleasedListComesBackEmptiedOrAsItWas) {
  engine::App app;  // the game whose pools these are
  std::vector<std::string>* list = ListPool<std::string>::Get();
  list->push_back("kept");
  ListPool<std::string>::Release(list, true);
  std::vector<std::string>* again = ListPool<std::string>::Get();
  EXPECT_EQ(again, list);
  EXPECT_TRUE(again->empty());

  again->push_back("kept");
  // With false the strings stay in the list, so the next user receives them.
  ListPool<std::string>::Release(again, false);
  EXPECT_EQ(*ListPool<std::string>::Get(), std::vector<std::string>{"kept"});
  // The Get above handed out the list that `again` still points to, so this gives it back.
  ListPool<std::string>::Release(again);
}

}  // namespace
