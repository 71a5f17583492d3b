#include "engine/app/Context.h"
#include "engine/app/Part.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Context;

// Writes down its name when it ends, and whether the part made before it was still there.
struct Part {
  explicit Part(Context& context) : context_(context) {}
  ~Part() {
    if (ended != nullptr)
      ended->push_back(name + (context_.Find<First>() != nullptr ? " (first still there)" : ""));
  }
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
  context.GiveBack(other);
  EXPECT_EQ(context.Find<int>(), &lent) << "only the part that was lent goes back";
  context.GiveBack(lent);
  EXPECT_EQ(context.Find<int>(), nullptr);
}

TEST(ContextTest, TheCurrentContextEndsWithIt) {
  {
    Context context;
    Context::SetCurrent(&context);
    EXPECT_EQ(Context::Current(), &context);
  }
  EXPECT_EQ(Context::Current(), nullptr);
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
      engine::PartOrder order;
    } state;
    state.b.Make(state.order, ended, "b");
    EXPECT_EQ(&state.b.Make(state.order, ended, "again"), state.b.Get()) << "made once";
    state.a.Make(state.order, ended, "a");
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

struct Application {
  explicit Application(Context& context) : context_(context) {}
  ~Application() {
    if (log != nullptr)
      log->push_back(Context::Current() == &context_ ? "application, current" : "application");
    if (context_.FindApplication<Application>() == this && log != nullptr)
      log->push_back("still found while it ends");
  }
  Context& context_;
  std::vector<std::string>* log = nullptr;
};

TEST(ContextTest, TheApplicationIsMadeOnceAndEndsFirstWhileItsContextIsCurrent) {
  std::vector<std::string> ended;
  {
    Context context;
    EXPECT_EQ(context.FindApplication<Application>(), nullptr);
    Application& application = context.Application<Application>();
    EXPECT_EQ(&context.Application<Application>(), &application);
    application.log = &ended;
    Part::First& part = context.Get<Part::First>();
    part.ended = &ended;
    part.name = "engine part";
    EXPECT_EQ(Context::Current(), nullptr);
  }
  EXPECT_EQ(ended, (std::vector<std::string>{"application, current", "still found while it ends",
                                             "engine part (first still there)"}));
  EXPECT_EQ(Context::Current(), nullptr);
}

}  // namespace
