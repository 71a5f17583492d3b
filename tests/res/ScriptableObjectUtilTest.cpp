/*
 * Checks that a settings asset from the ScriptableObject folder is read into a plain struct, found
 * under the struct's own name unless another is given, and that a missing or ill-typed asset gives
 * an empty optional.
 */
#include "res/ScriptableObjectUtil.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "res/ResFixture.h"

namespace {

using VantorTool::ScriptableObject::ScriptableObjectUtil;

// The type's name doubles as the asset's file name, so renaming it means renaming the file written
// below.
struct PoolSettings {
  std::string prefab_name;
  int size = 0;
};
// Has to stand in the struct's namespace for the JSON library to find it.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PoolSettings, prefab_name, size)

using ScriptableObjectUtilTest = test::ResFixture;

TEST_F(ScriptableObjectUtilTest, ReadsTheAssetNamedAfterTheClassOrGiven) {
  WriteAsset("ScriptableObject/PoolSettings.json", R"({"prefab_name": "RedPoint", "size": 3})");
  WriteAsset("ScriptableObject/Other.json", R"({"prefab_name": "NumberItem", "size": 25})");
  const auto byClass = ScriptableObjectUtil::GetScriptableObject<PoolSettings>();
  ASSERT_TRUE(byClass.has_value());
  EXPECT_EQ(byClass->prefab_name, "RedPoint");
  EXPECT_EQ(ScriptableObjectUtil::GetScriptableObject<PoolSettings>("Other")->size, 25);
}

TEST_F(ScriptableObjectUtilTest, AMissingOrIllTypedAssetGivesNothing) {
  WriteAsset("ScriptableObject/Bad.json", R"({"prefab_name": 7})");
  engine::LogCapture log;
  EXPECT_FALSE(ScriptableObjectUtil::GetScriptableObject<PoolSettings>("Bad").has_value());
  EXPECT_FALSE(ScriptableObjectUtil::GetScriptableObject<PoolSettings>("None").has_value());
  // One error for each of the two failures.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

}  // namespace
