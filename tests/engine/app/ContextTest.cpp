/*
 * Exercises who owns what in a Context and in which order it ends. A Part either holds an object
 * it made, and then a PartOrder decides when that object ends, or points at one lent by somebody
 * else. Objects that write to a log from their destructors make the order visible once a scope
 * closes. The log therefore has to be declared outside that scope.
 */
#include "engine/app/Context.h"
#include "engine/app/Part.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/KindNames.h"

namespace {

using engine::Context;

TEST(ContextTest, TheCurrentContextEndsWithIt) {
  Context* outer = Context::Current();
  {
    Context context;
    Context::SetCurrent(&context);
    EXPECT_EQ(Context::Current(), &context);
  }
  EXPECT_EQ(Context::Current(), nullptr);
  // Puts back whatever was current before, since the current context is shared with the other
  // tests of the process.
  Context::SetCurrent(outer);
}

// Writes down its name when it ends.
struct Noted {
  Noted(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  ~Noted() { log_.push_back(name_); }
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(PartTest, MadePartsEndLastMadeFirstAndLentPartsAreLeftToTheirOwner) {
  std::vector<std::string> ended;
  {
    struct State {
      engine::Part<Noted> a, b, c;
      // Declared last, so it is destroyed before the parts. Plain member destruction would end b
      // before a; the expected log has a first, because a was made after b.
      engine::PartOrder order;
    } state;
    state.b.Make(state.order, ended, "b");
    // The second Make ignores its arguments and returns the part that is already there.
    EXPECT_EQ(&state.b.Make(state.order, ended, "again"), state.b.Get()) << "made once";
    state.a.Make(state.order, ended, "a");
    // Declared after state, so it ends while state.c still points at it; the part must not end it
    // a second time.
    Noted lent(ended, "lent");
    state.c.Lend(lent);
    EXPECT_EQ(state.c.Get(), &lent);
    Noted other(ended, "other");
    state.c.GiveBack(other);
    EXPECT_EQ(state.c.Get(), &lent) << "only the part that was lent goes back";
    EXPECT_EQ(state.a.Get()->name_, "a");
    ended.clear();
  }
  EXPECT_EQ(ended, (std::vector<std::string>{"other", "lent", "a", "b"}))
      << "the locals end first, then the made parts, the last made first";
}

TEST(PartTest, OnlyAPartMadeCopyableIsCopiedAndEachCopyIsItsOwn) {
  struct State {
    engine::Part<std::string> registry, cache;
    engine::PartOrder order;
  };
  State from;
  from.registry.MakeCopyable(from.order, "kinds");
  from.cache.Make(from.order, "read");
  State to;
  to.registry.CopyFrom(to.order, from.registry);
  to.cache.CopyFrom(to.order, from.cache);
  ASSERT_NE(to.registry.Get(), nullptr);
  EXPECT_NE(to.registry.Get(), from.registry.Get());
  EXPECT_EQ(to.cache.Get(), nullptr) << "a part made plainly is not copied";
  *to.registry.Get() += " and more";
  EXPECT_EQ(*from.registry.Get(), "kinds");
  State next;
  next.registry.CopyFrom(next.order, to.registry);
  EXPECT_EQ(*next.registry.Get(), "kinds and more") << "a copy is copied in turn";
}

struct Application {
  explicit Application(Context& context) : context_(context) {}
  ~Application() {
    // The log is attached only after construction, so an application without one ends silently.
    if (log != nullptr) {
      log->push_back(
          std::string(Context::Current() == &context_ ? "application, current" : "application") +
          (context_.kindNames.Get() != nullptr ? " (engine part still there)" : ""));
      if (context_.FindApplication<Application>() == this)
        log->push_back("still found while it ends");
    }
  }
  Context& context_;
  std::vector<std::string>* log = nullptr;
};

TEST(ContextTest, TheApplicationIsMadeOnceAndEndsFirstWhileItsContextIsCurrent) {
  std::vector<std::string> ended;
  Context* outer = Context::Current();
  {
    Context context;
    EXPECT_EQ(context.FindApplication<Application>(), nullptr);
    Application& application = context.Application<Application>();
    EXPECT_EQ(&context.Application<Application>(), &application);
    application.log = &ended;
    // Made after the application, so ending strictly last made first would remove this part before
    // the application. The log shows it still there.
    context.Make(context.kindNames);
    EXPECT_EQ(Context::Current(), outer);
  }
  EXPECT_EQ(ended, (std::vector<std::string>{"application, current (engine part still there)",
                                             "still found while it ends"}));
  // The context makes itself current while its application ends, then restores the previous one.
  EXPECT_EQ(Context::Current(), outer);
}

}  // namespace
