/*
 * Tests a bus whose broadcasts work on the chain of listeners as it stood when they began, so
 * changes made by a listener show only in later or nested broadcasts. Listeners compare by
 * receiver and handler, which lets a subscriber remove one by building an equal one. The argument
 * types of a chain are fixed by what is already in it: adding or removing a listener with others
 * throws at the caller, while a mismatched broadcast or a throwing listener is logged and the walk
 * goes on. Each game has its own bus, and the tests read call order from a shared journal.
 */
#include "core/EventCenter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/ListenerRecorder.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

using Recorder = test::ListenerRecorder;

// A free function has no receiver to carry a journal, so it writes through this pointer. The
// fixture sets it for the length of each test; calling FreeHandler outside that time would
// dereference null.
std::vector<std::string>* g_freeJournal = nullptr;
void FreeHandler(int n) {
  g_freeJournal->push_back("FreeHandler(" + std::to_string(n) + ")");
}

// A window-like subscriber: adds its listeners when enabled and removes listeners built anew
// from the same handlers when disabled.
struct Window : Recorder {
  void OnEnable() {
    EventCenter::AddListener(EventCenterType::E_GoldChanged, {this, &Window::OnInt});
    EventCenter::AddListener(EventCenterType::E_DollarChanged, {this, &Window::OnFloat});
    EventCenter::AddListener(EventCenterType::E_MaxScoreChanged, {this, &Window::OnNone});
  }
  // Without these removals the first round's entries would stay in the chain, and the second round
  // would record each call twice.
  void OnDisable() {
    EventCenter::RemoveListener(EventCenterType::E_GoldChanged, {this, &Window::OnInt});
    EventCenter::RemoveListener(EventCenterType::E_DollarChanged, {this, &Window::OnFloat});
    EventCenter::RemoveListener(EventCenterType::E_MaxScoreChanged, {this, &Window::OnNone});
  }
};

class EventCenterTest : public testing::Test {
 protected:
  void SetUp() override { g_freeJournal = &journal; }
  void TearDown() override { g_freeJournal = nullptr; }

  engine::App app;  // its game's bus, dropped with it
  // The recorders below hold this address, so it must be declared before them.
  std::vector<std::string> journal;
  Recorder a{"a", &journal};
  Recorder b{"b", &journal};
};

TEST_F(EventCenterTest, ListenersAreEqualByReceiverAndHandler) {
  Recorder& ra = a;
  // The handler passed to Bind takes no part in equality, only owner and name do. One owner
  // therefore needs a different name for each handler it wants to tell apart.
  auto bound = [](const void* owner, const char* name) {
    return EventListener::Bind<int>(owner, name, [](int) {});
  };
  EXPECT_EQ(EventListener(&a, &Recorder::OnInt), EventListener(&ra, &Recorder::OnInt));
  EXPECT_FALSE(EventListener(&a, &Recorder::OnInt) == EventListener(&b, &Recorder::OnInt));
  EXPECT_FALSE(EventListener(&a, &Recorder::OnInt) == EventListener(&a, &Recorder::OnOtherInt));
  EXPECT_EQ(EventListener(&FreeHandler), EventListener(&FreeHandler));
  EXPECT_EQ(bound(&a, "gold"), bound(&a, "gold"));
  EXPECT_FALSE(bound(&a, "gold") == bound(&a, "score"));
  EXPECT_FALSE(bound(&a, "gold") == bound(&b, "gold"));
  // A bound listener and a member handler differ even with the same receiver and argument list.
  EXPECT_FALSE(bound(&a, "gold") == EventListener(&a, &Recorder::OnInt));
  // A listener without a handler and one with a null receiver both test as false.
  EXPECT_FALSE(EventListener());
  EXPECT_FALSE(EventListener(static_cast<Recorder*>(nullptr), &Recorder::OnInt));
}

TEST_F(EventCenterTest, WindowThatSubscribesWhileEnabledLeavesNoEntryBehind) {
  Window window;
  window.name = "w";
  window.journal = &journal;
  for (int round = 0; round < 2; ++round) {
    window.OnEnable();
    EventCenter::Broadcast(EventCenterType::E_GoldChanged, 20);
    EventCenter::Broadcast(EventCenterType::E_DollarChanged, 0.5f);
    EventCenter::Broadcast(EventCenterType::E_MaxScoreChanged);
    window.OnDisable();
  }
  // std::to_string writes a float with six decimals, so 0.5f appears as 0.500000.
  const std::vector<std::string> once = {"w.OnInt(20)", "w.OnFloat(0.500000)", "w.OnNone()"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(journal, twice);
  for (auto id : {EventCenterType::E_GoldChanged, EventCenterType::E_DollarChanged,
                  EventCenterType::E_MaxScoreChanged}) {
    // An event whose last listener has gone answers null, not an empty chain.
    EXPECT_EQ(EventCenter::GetMethods(id), nullptr) << ToString(id);
  }

  LogCapture log;
  // Broadcasting to nobody is no error: nothing is logged and the journal does not grow.
  EventCenter::Broadcast(EventCenterType::E_GoldChanged, 5);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(journal.size(), twice.size());
}

TEST_F(EventCenterTest, DuplicatesAreCalledTwiceAndRemoveTakesTheMostRecent) {
  const auto id = EventCenterType::E_ScoreChanged;
  EventCenter::AddListener(id, {&a, &Recorder::OnInt});
  EventCenter::AddListener(id, {&b, &Recorder::OnInt});
  EventCenter::AddListener(id, {&a, &Recorder::OnInt});
  EventCenter::Broadcast(id, -3);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnInt(-3)", "b.OnInt(-3)", "a.OnInt(-3)"}));

  journal.clear();
  // [a, b, a] loses its last entry and becomes [a, b]. Taking the first one instead would leave
  // [b, a], and the order checked below would tell the two apart.
  EventCenter::RemoveListener(id, {&a, &Recorder::OnInt});
  EventCenter::RemoveListener(id, {&a, &Recorder::OnOtherInt});  // never added: no effect
  EventCenter::Broadcast(id, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnInt(0)", "b.OnInt(0)"}));

  EventCenter::RemoveListener(id, {&a, &Recorder::OnInt});
  EventCenter::RemoveListener(id, {&b, &Recorder::OnInt});
  EXPECT_EQ(EventCenter::GetMethods(id), nullptr);
  // The emptied event starts a new chain, here with a plain function that has no receiver.
  EventCenter::AddListener(id, &FreeHandler);
  journal.clear();
  EventCenter::Broadcast(id, 7);
  EXPECT_EQ(journal, (std::vector<std::string>{"FreeHandler(7)"}));
}

TEST_F(EventCenterTest, EachAppsGameHasABusOfItsOwn) {
  const auto id = EventCenterType::E_GoldChanged;
  EventCenter::AddListener(id, {&a, &Recorder::OnInt});
  {
    engine::App other;
    // The other app's game is current inside this block, so the same id leads to a bus without
    // listeners. Leaving the block makes the first game current again, and 2 reaches only a.
    EXPECT_EQ(EventCenter::GetMethods(id), nullptr);
    EventCenter::AddListener(id, {&b, &Recorder::OnInt});
    EventCenter::Broadcast(id, 1);
  }
  EventCenter::Broadcast(id, 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"b.OnInt(1)", "a.OnInt(2)"}));
}

TEST_F(EventCenterTest, BroadcastWalksTheChainAsItWasWhenItBegan) {
  const auto id = EventCenterType::E_GoldChanged;
  bool first = true;
  auto changer = EventListener::Bind<int>(this, "changer", [&](int n) {
    journal.push_back("changer(" + std::to_string(n) + ")");
    if (!first)
      return;
    // Must be cleared before the nested broadcast, which calls this listener again; otherwise it
    // would recurse without end.
    first = false;
    EventCenter::RemoveListener(id, {&a, &Recorder::OnInt});
    EventCenter::AddListener(id, {&b, &Recorder::OnInt});
    EventCenter::Broadcast(id, 2);  // re-entrant: sees the changed chain
  });
  EventCenter::AddListener(id, changer);
  EventCenter::AddListener(id, {&a, &Recorder::OnInt});

  // The outer walk holds [changer, a] while the stored chain becomes [changer, b]. The nested
  // broadcast runs changer and b to the end, and only then does the outer walk reach a. A listener
  // removed during a broadcast can thus still be called once by it, so its receiver has to live
  // until that broadcast ends.
  EventCenter::Broadcast(id, 1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"changer(1)", "changer(2)", "b.OnInt(2)", "a.OnInt(1)"}));
  journal.clear();
  EventCenter::Broadcast(id, 3);
  EXPECT_EQ(journal, (std::vector<std::string>{"changer(3)", "b.OnInt(3)"}));
}

TEST_F(EventCenterTest, FailingListenerIsLoggedAndTheNextStillRuns) {
  const auto id = EventCenterType::E_LevelChanged;
  EventCenter::AddListener(id, {&a, &Recorder::OnThrow});
  // An int is not a std::exception, so the bus has to catch any thrown type for b to be reached.
  EventCenter::AddListener(id, EventListener::Bind<int>(this, "odd", [](int) { throw 42; }));
  EventCenter::AddListener(id, {&b, &Recorder::OnInt});
  LogCapture log;
  EventCenter::Broadcast(id, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"b.OnInt(1)"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken handler"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "E_LevelChanged"));
}

TEST_F(EventCenterTest, ListenerOfAnotherArgumentListIsRefused) {
  const auto id = EventCenterType::E_GoldChanged;
  EventCenter::AddListener(id, {&a, &Recorder::OnInt});
  // Compared again after the refused calls to show that they left the chain as it was.
  const auto before = EventCenter::GetMethods(id);
  EXPECT_THROW(EventCenter::AddListener(id, {&a, &Recorder::OnFloat}), std::invalid_argument);
  EXPECT_THROW(EventCenter::RemoveListener(id, {&a, &Recorder::OnFloat}), std::invalid_argument);
  EXPECT_EQ(EventCenter::GetMethods(id), before);
  EventCenter::Broadcast(id, 4);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnInt(4)"}));
}

TEST_F(EventCenterTest, BroadcastOfOtherTypesIsACastErrorPerListener) {
  const auto id = EventCenterType::E_DollarChanged;
  EventCenter::AddListener(id, {&a, &Recorder::OnFloat});
  EventCenter::AddListener(id, {&b, &Recorder::OnFloat});
  LogCapture log;
  // The argument types are deduced from the call: 5 gives an int and the next line gives none, and
  // neither matches void (float). Two broadcasts to two listeners make four errors.
  EventCenter::Broadcast(id, 5);
  EventCenter::Broadcast(id);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cast error"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "void (float)"));

  // Naming the type converts 5 to a float before the bus compares argument lists.
  EventCenter::Broadcast<float>(id, 5);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnFloat(5.000000)", "b.OnFloat(5.000000)"}));
}

TEST_F(EventCenterTest, FourArgumentsReachAConstHandler) {
  const auto id = EventCenterType::LoadSceneEnd;
  // Through a const receiver only a const handler can be called, and OnFour is one.
  const Recorder& reader = a;
  EventCenter::AddListener(id, {&reader, &Recorder::OnFour});
  // The string is built explicitly because a bare literal would not be deduced as std::string.
  EventCenter::Broadcast(id, 1, 2.5f, std::string("x"), true);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnFour(1,2.500000,x,true)"}));
  EventCenter::RemoveListener(id, {&reader, &Recorder::OnFour});
  EXPECT_EQ(EventCenter::GetMethods(id), nullptr);
}

}  // namespace
