/*
 * Checks the life of the parts a Context holds, one per type. Get makes a part on first use and
 * the context ends it, Lend registers an object that stays the caller's, and Find only looks. Test
 * parts write into a list as they end, which shows the order.
 */
#include "engine/app/Context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Context;

// Writes down its name when it ends, and whether the part made before it was still there.
struct Part {
  explicit Part(Context& context) : context_(context) {}
  ~Part() {
    // Asks the context while it is being destroyed, so Find has to work at that time too.
    if (ended != nullptr)
      ended->push_back(name + (context_.Find<First>() != nullptr ? " (first still there)" : ""));
  }
  // Only declared here, because it derives from Part and needs Part to be complete.
  struct First;
  Context& context_;
  std::vector<std::string>* ended = nullptr;
  std::string name;
};
struct Part::First : Part {
  using Part::Part;
};
struct Second : Part {
  using Part::Part;
};

TEST(ContextTest, PartsAreMadeOnFirstUseOncePerContextAndEndLastMadeFirst) {
  std::vector<std::string> ended;
  {
    Context context;
    EXPECT_EQ(context.Find<Part::First>(), nullptr);
    Part::First& first = context.Get<Part::First>();
    EXPECT_EQ(&context.Get<Part::First>(), &first);
    first.ended = &ended;
    first.name = "first";
    Second& second = context.Get<Second>();
    second.ended = &ended;
    second.name = "second";

    Context other;
    EXPECT_EQ(other.Find<Part::First>(), nullptr) << "each context has parts of its own";
    // This second part gets no list and so leaves no entry in ended.
    EXPECT_NE(&other.Get<Part::First>(), &first);
  }
  EXPECT_EQ(ended,
            (std::vector<std::string>{"second (first still there)", "first (first still there)"}));
}

TEST(ContextTest, ALentPartIsFoundUntilItIsGivenBack) {
  Context context;
  int lent = 7;
  context.Lend(lent);
  EXPECT_EQ(context.Find<int>(), &lent);
  int other = 8;
  // Same type but another object: GiveBack compares which object it is, not only the type.
  context.GiveBack(other);
  EXPECT_EQ(context.Find<int>(), &lent) << "only the part that was lent goes back";
  context.GiveBack(lent);
  EXPECT_EQ(context.Find<int>(), nullptr);
}

TEST(ContextTest, TheCurrentContextEndsWithIt) {
  {
    Context context;
    // The context's destructor has to clear this, or Current would point to a dead object.
    Context::SetCurrent(&context);
    EXPECT_EQ(Context::Current(), &context);
  }
  EXPECT_EQ(Context::Current(), nullptr);
}

}  // namespace
