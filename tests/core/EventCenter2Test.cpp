/*
 * Pins down call order and error handling of a bus that keeps one changeable list of listeners per
 * event and walks it by position. The tests register recorders or bound lambdas under one id,
 * broadcast, and compare the journal they share. Since the walk uses the list itself and not a
 * copy, a listener that adds or removes entries alters the broadcast already running.
 */
#include "core/EventCenter2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ListenerRecorder.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "util/pool/ListPool.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

using Recorder = test::ListenerRecorder;

class EventCenter2Test : public testing::Test {
 protected:
  engine::App app;  // its game's bus, dropped with it
  static constexpr EventType2 id = EventType2::PlayerLevelUp;
  // Declared before the recorders, which hold its address, so it also outlives them.
  std::vector<std::string> journal;
  Recorder a{"a", &journal};
  Recorder b{"b", &journal};
  Recorder c{"c", &journal};
};

TEST_F(EventCenter2Test, BroadcastWalksTheLiveList) {
  bool first = true;
  // The list [changer, a, b] becomes [changer, b, c] while position 0 runs, so positions 1 and 2
  // are b and c.
  EventCenter2::AddListener(id, EventListener::Bind<int>(this, "changer", [&](int n) {
                              journal.push_back("changer(" + std::to_string(n) + ")");
                              if (!first)
                                return;
                              first = false;
                              EventCenter2::RemoveListener(id, {&a, &Recorder::OnInt});
                              EventCenter2::AddListener(id, {&c, &Recorder::OnInt});
                            }));
  EventCenter2::AddListener(id, {&a, &Recorder::OnInt});
  EventCenter2::AddListener(id, {&b, &Recorder::OnInt});

  // a is removed before it is reached; c, appended meanwhile, runs in the same broadcast.
  EventCenter2::Broadcast(id, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"changer(1)", "b.OnInt(1)", "c.OnInt(1)"}));
}

TEST_F(EventCenter2Test, ListenerRemovingItselfMakesTheNextOneSkipped) {
  auto self = EventListener::Bind<int>(this, "self", [&](int) {
    journal.push_back("self");
    // Owner and name decide equality, so this empty lambda matches the running listener. [self, a,
    // b] shrinks to [a, b] during position 0, and the walk goes on at position 1, which is b; a
    // has moved to position 0 and is missed.
    EventCenter2::RemoveListener(id, EventListener::Bind<int>(this, "self", [](int) {}));
  });
  EventCenter2::AddListener(id, self);
  EventCenter2::AddListener(id, {&a, &Recorder::OnInt});
  EventCenter2::AddListener(id, {&b, &Recorder::OnInt});
  EventCenter2::Broadcast(id, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"self", "b.OnInt(1)"}));
}

TEST_F(EventCenter2Test, MixedArgumentListsCallThoseThatFitAndLogTheOthers) {
  EventCenter2::AddListener(id, {&a, &Recorder::OnFloat});
  EventCenter2::AddListener(id, {&b, &Recorder::OnThrow});
  EventCenter2::AddListener(id, {&c, &Recorder::OnInt});
  LogCapture log;
  // The int does not fit OnFloat and is not converted, which gives the cast error. OnThrow fits
  // but throws. Each is logged on its own and the walk still reaches c.
  EventCenter2::Broadcast(id, 9);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnInt(9)"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "EventCenter2.Broadcast(PlayerLevelUp): cast error"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken handler"));
}

TEST_F(EventCenter2Test, RemoveTakesTheFirstEqualAndTheEmptyListGoesBackToThePool) {
  EventCenter2::AddListener(id, {&a, &Recorder::OnInt});
  EventCenter2::AddListener(id, {&b, &Recorder::OnInt});
  EventCenter2::AddListener(id, {&a, &Recorder::OnInt});
  // [a, b, a] loses its front entry and becomes [b, a], so b is now called first.
  EventCenter2::RemoveListener(id, {&a, &Recorder::OnInt});
  EventCenter2::Broadcast(id, 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"b.OnInt(2)", "a.OnInt(2)"}));

  // Kept only to compare addresses, since the bus gives the list up with its last listener.
  EventCenter2::List* list = EventCenter2::GetMethods(id);
  EventCenter2::RemoveListener(id, {&b, &Recorder::OnInt});
  EventCenter2::RemoveListener(id, {&a, &Recorder::OnInt});
  EXPECT_EQ(EventCenter2::GetMethods(id), nullptr);
  // The pool hands out the list it just got back, so an equal address proves the bus returned it.
  EventCenter2::List* reused = ListPool<EventListener>::Get();
  EXPECT_EQ(reused, list);
  EXPECT_TRUE(reused->empty());
  ListPool<EventListener>::Release(reused, true);
}

}  // namespace
