/*
 * Checks how the list grows, edits, pops and exposes its buffer. Of builds a list through Add, and
 * Contents reads it back through Count and the index operator so that order can be compared as a
 * plain vector. Slots at or past the count stay readable while the buffer holds them, and the pop
 * test reads them to tell a cleared slot from one merely dropped from the count.
 */
#include "util/pool/QuickList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Contents(const QuickList<std::string>& list) {
  std::vector<std::string> contents;
  for (int i = 0; i < list.Count(); ++i)
    contents.push_back(list[i]);
  return contents;
}

QuickList<std::string> Of(std::initializer_list<const char*> items) {
  QuickList<std::string> list;
  for (const char* item : items)
    list.Add(item);
  return list;
}

TEST(QuickListTest, GrowsToThirtyTwoThenDoublesKeepingTheElements) {
  struct Case {
    const char* name;
    // A negative value selects the default constructor.
    int capacity;
    std::vector<int> capacities;  // after each growth
  };
  // The next capacity is the larger of 32 and twice the present one: 8 goes to 32, 20 to 40 and 0
  // to 32.
  const Case cases[] = {
      {"default", -1, {8, 32, 64, 128}},
      {"capacity 20", 20, {20, 40, 80}},
      {"capacity 0", 0, {0, 32, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuickList<int> list = c.capacity < 0 ? QuickList<int>() : QuickList<int>(c.capacity);
    std::vector<int> seen = {list.Capacity()};
    // Adds until as many capacities have been noted as the row lists; the values added equal their
    // indexes, so the check below finds any element lost in a move.
    for (int i = 0; seen.size() < c.capacities.size(); ++i) {
      list.Add(i);
      if (list.Capacity() != seen.back())
        seen.push_back(list.Capacity());
    }
    EXPECT_EQ(seen, c.capacities);
    for (int i = 0; i < list.Count(); ++i)
      ASSERT_EQ(list[i], i);
  }

  QuickList<int> released;
  // Release leaves no buffer at all, so the insertion at the head has to allocate from nothing.
  released.Release();
  EXPECT_EQ(released.Capacity(), 0);
  released.AddWithHead(1);
  EXPECT_EQ(released.Capacity(), 32);
}

TEST(QuickListTest, EditsKeepTheOrderOfTheOthers) {
  QuickList<std::string> list = Of({"a", "b"});
  list.AddWithHead("x");
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"x", "a", "b"}));

  // The list is exactly full, so one call has to both grow the buffer and shift the elements.
  QuickList<std::string> full(2);
  full.Add("a");
  full.Add("b");
  full.AddWithHead("x");
  EXPECT_EQ(Contents(full), (std::vector<std::string>{"x", "a", "b"}));

  list = Of({"a", "b", "c", "b"});
  // Only the first match goes, and a value that is not there changes nothing.
  list.Remove("b");
  list.Remove("zz");
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"a", "c", "b"}));
  // Three elements remain, so 5, 3 and -1 all lie outside 0 to 2 and are ignored.
  list.RemoveAt(5);
  list.RemoveAt(3);
  list.RemoveAt(-1);
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"a", "c", "b"}));
  list.RemoveAt(0);
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"c", "b"}));
}

TEST(QuickListTest, PopClearsTheSlotAndClearKeepsTheBuffer) {
  QuickList<std::string> list = Of({"a", "b"});
  EXPECT_EQ(list.Pop(), "b");
  // Pop resets the slot it vacates, whereas Clear below only drops the count and leaves "a" in
  // slot 0.
  EXPECT_EQ(list[1], "");
  list.Clear();
  EXPECT_EQ(list.Pop(), std::nullopt);
  EXPECT_EQ(list[0], "a");
  EXPECT_EQ(list.Capacity(), 8);
}

TEST(QuickListTest, ToArrayReturnsTheTrimmedBufferItself) {
  QuickList<std::string> list = Of({"a", "b"});
  std::span<std::string> array = list.ToArray();
  EXPECT_EQ(std::vector<std::string>(array.begin(), array.end()),
            (std::vector<std::string>{"a", "b"}));
  // The buffer shrinks from 8 to the two elements in use, and the span points into it. The write
  // through the list therefore shows in the array, and the span is good only while the list keeps
  // this buffer.
  EXPECT_EQ(list.Capacity(), 2);
  list[0] = std::string(1, 'z');
  EXPECT_EQ(array[0], "z");

  QuickList<std::string> empty;
  EXPECT_TRUE(empty.ToArray().empty());
  EXPECT_EQ(empty.Capacity(), 0);
}

}  // namespace
