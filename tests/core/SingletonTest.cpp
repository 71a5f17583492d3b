/*
 * Checks that a plain singleton is built on first use, runs Init once, and is built afresh after
 * Destroy.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_journal;
// Counts constructions, so the serial tells a rebuilt instance from the first even if both get the
// same address.
int g_made = 0;

class CountingMgr : public Singleton<CountingMgr> {
 public:
  CountingMgr() : serial(++g_made) {}
  void Init() override {
    // Reading Instance inside Init gets this instance instead of recursing.
    g_journal.push_back("Init " + std::to_string(serial) + " sees " +
                        std::to_string(Instance().serial));
  }
  void Uninit() override { g_journal.push_back("Uninit " + std::to_string(serial)); }

  const int serial;
};

TEST(SingletonTest, InitRunsOncePerInstanceAndAgainAfterDestroy) {
  CountingMgr::Destroy();  // without an instance: nothing
  EXPECT_TRUE(g_journal.empty());

  CountingMgr::Create();
  CountingMgr& first = CountingMgr::Instance();
  EXPECT_EQ(&first, &CountingMgr::Instance());
  EXPECT_EQ(g_journal, (std::vector<std::string>{"Init 1 sees 1"}));

  CountingMgr::Destroy();
  // The second Destroy finds no instance, so Uninit appears only once in the journal.
  CountingMgr::Destroy();
  EXPECT_EQ(CountingMgr::Instance().serial, 2);
  EXPECT_EQ(g_journal, (std::vector<std::string>{"Init 1 sees 1", "Uninit 1", "Init 2 sees 2"}));
}

}  // namespace
