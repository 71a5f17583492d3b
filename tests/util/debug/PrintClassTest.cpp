/*
 * Compares the text that PrintClass makes from values of many kinds, and the log entries Print
 * makes from a record, with exact expected strings. The conversion cases are rendered while their
 * table is built and compared afterwards in a loop. The logging test reads a LogCapture and
 * switches Print off and on again, so its counts depend on the order of its calls.
 */
#include "util/debug/PrintClass.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/ItemInfo.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/object/World.h"
#include "util/debug/Print.h"

namespace {

struct Opaque {};

TEST(PrintClassTest, DumpsByKind) {
  const ItemInfo info(DetailType::Number4, 1, 2);
  const ItemInfo* none = nullptr;
  // Inside a list a record loses its type name, and a null item prints as null, without the braces
  // an absent value gets at the top level.
  const std::vector<const ItemInfo*> withNull{&info, nullptr};
  const std::map<std::string, std::vector<int>> lists{{"a", {1, 2}}, {"b", {}}};
  const std::map<int, float> plain{{1, 0.5f}, {2, 50.0f}};

  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // Three rows show derived text: the bytes 0a, ff, 00 become two capital hex digits each; "a.b"
  // is preceded by the part after its dot, giving b:a.b; 7 has no dot and so appears twice.
  const Case cases[] = {
      {"absent pointer", PrintClass::ToString(none), "{null}"},
      {"absent optional", PrintClass::ToString(std::optional<int>()), "{null}"},
      {"record", PrintClass::ToString(info), "ItemInfo:{itemDetailType:4,x:1,y:2}"},
      {"derived record", PrintClass::ToString(DollarInfo(DetailType::Dollar, 0, 3, 50)),
       "DollarInfo:{itemDetailType:10000,x:0,y:3,num:50}"},
      {"pointer to record", PrintClass::ToString(&info), "ItemInfo:{itemDetailType:4,x:1,y:2}"},
      {"list with an absent item", PrintClass::ToString(withNull),
       "[{itemDetailType:4,x:1,y:2},null]"},
      {"map of lists", PrintClass::ToString(lists), "{[a]=[1,2],[b]=[]}"},
      {"map", PrintClass::ToString(plain), "{1=0.5,2=50}"},
      {"bytes", PrintClass::ToString(std::vector<uint8_t>{0x0a, 0xff, 0x00}), "0AFF00"},
      {"text", PrintClass::ToString(std::string("a.b")), "b:a.b"},
      {"number", PrintClass::ToString(7), "7:7"},
      {"object without fields", PrintClass::ToString(Opaque{}), "Opaque:{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST(PrintClassTest, ClassOperationsOfPrint) {
  engine::App app;
  const ItemInfo info(DetailType::Number2, 0, 0);
  engine::LogCapture log;

  Print::SetEnabled(false);
  Print::LogClass(info);
  Print::ErrorClass(info);
  EXPECT_TRUE(log.Lines().empty());

  // The editor variants log even while printing is off, so entries 0 and 1 must be theirs.
  Print::LogClassEditor(info);
  // The extra argument turns the output into a list, which is why the type name is gone from the
  // expected text.
  Print::ErrorClassEditor(info, 3);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(log.Lines()[0].text, "ItemInfo:{itemDetailType:2,x:0,y:0}");
  EXPECT_EQ(log.Lines()[1].level, engine::LogLevel::Error);
  EXPECT_EQ(log.Lines()[1].text, "[{itemDetailType:2,x:0,y:0},3]");

  Print::SetEnabled(true);
  Print::LogClass(info);
  // Two editor entries plus this one make three.
  EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(PrintClassPath, FullPathFromTheRoot) {
  engine::App app;
  engine::Node* leaf =
      app.GetWorld().CreateRoot("UIRoot")->CreateChild("Panel")->CreateChild("Btn");
  EXPECT_EQ(PrintClass::GetObjectFullPath(leaf), "UIRoot/Panel/Btn");
  EXPECT_EQ(PrintClass::GetObjectFullPath(nullptr), "");
}

}  // namespace
