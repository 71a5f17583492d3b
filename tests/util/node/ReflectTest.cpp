/*
 * Checks that component kinds can be found by their registered name and compared by ancestry.
 */
#include "util/node/Reflect.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/template/ComponentRegistry.h"

namespace {

class BaseKind : public engine::Component {};
class DerivedKind : public BaseKind {};
class OtherKind : public engine::Component {};

TEST(ReflectTest, KindsByNameAndAncestry) {
  auto& registry = engine::ComponentRegistry::Instance();
  // Names and ancestry are looked up through this shared registry, so the kinds are registered
  // before the first query.
  registry.Register<BaseKind>("BaseKind");
  registry.Register<DerivedKind>("DerivedKind");
  registry.Register<OtherKind>("OtherKind");

  EXPECT_EQ(Reflect::GetComponentTypeByString("DerivedKind"), "DerivedKind");
  engine::LogCapture log;
  EXPECT_EQ(Reflect::GetComponentTypeByString("Nope"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "找不到对应的组件 == Nope"));

  EXPECT_TRUE(Reflect::IsParent("DerivedKind", "BaseKind"));
  EXPECT_FALSE(Reflect::IsParent("BaseKind", "DerivedKind"));
  // The child comes first and the ancestor second. A kind is not its own parent, and an
  // unregistered name simply answers false.
  EXPECT_FALSE(Reflect::IsParent("BaseKind", "BaseKind"));
  EXPECT_FALSE(Reflect::IsParent("OtherKind", "BaseKind"));
  EXPECT_FALSE(Reflect::IsParent("Nope", "BaseKind"));
}

}  // namespace
