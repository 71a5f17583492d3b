/*
 * Checks how assets are found by name, loaded and cached. The name table turns a name into a path,
 * and that path is the key of a cache shared by synchronous and asynchronous loads, which can also
 * remember that an asset is absent. Asynchronous requests wait in a queue that moves on with the
 * app's steps, and requests for the same path and kind are answered together. Further tests turn
 * templates into nodes, look up sprites in atlases, and read the name table both damaged and as
 * shipped.
 */
#include "res/ResourceMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "res/ResFixture.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// These three must match the manager's log texts. They tell apart a name that is not in the table,
// a path with no asset behind it, and a template that could not be made into a node.
constexpr const char* kUnknown = "没有对应资源";
constexpr const char* kMissing = "资源不存在 path=";
constexpr const char* kNoTemplate = "从Res中创建游戏对象失败，path=";

std::string TextOf(const std::shared_ptr<Asset>& asset) {
  const auto text = std::dynamic_pointer_cast<TextAsset>(asset);
  return text != nullptr ? text->text : "<none>";
}

class ResourceMgrTest : public test::ResFixture {
 protected:
  ResourceMgrTest() {
    // "Gone" is in the table but no file is written for it, which makes it a missing asset and not
    // an unknown name.
    WriteNameTable({{"Level1", "Level/Level1"},
                    {"Level2", "Level/Level2"},
                    {"Gone", "Level/Gone"},
                    {"NumberItem", "Prefab/NumberItem"}});
    WriteAsset("Level/Level1.json", "[2, 4]");
    WriteAsset("Level/Level2.json", "[8]");
    WriteAsset("Prefab/NumberItem.json", R"({"name": "NumberItem", "children": [{"name": "Bg"}]})");
  }

  // Starts an asynchronous load whose listener writes "<tag>:<text>" to the journal.
  void LoadInto(const std::string& name, const std::string& tag, AssetType type = AssetType::Text) {
    // The tag is captured by value because the listener may run in a later step, when the
    // arguments of LoadInto no longer exist.
    ResourceMgr::Instance().Load(name, type, [this, tag](const std::shared_ptr<Asset>& asset) {
      journal.push_back(tag + ":" + TextOf(asset));
    });
  }

  // Filled in the order in which listeners run, so comparing it checks the order as well as the
  // results.
  std::vector<std::string> journal;
};

TEST_F(ResourceMgrTest, SynchronousLoadsAreCachedByPath) {
  ResourceMgr& res = ResourceMgr::Instance();
  const auto first = res.Load<TextAsset>("Level1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, "[2, 4]");
  EXPECT_EQ(res.Load<TextAsset>("Level1"), first);
  EXPECT_EQ(res.GetAsset("Level/Level1"), first);
  // The cache holds a text under that path, so a template of the same path is nothing.
  EXPECT_EQ(res.Load<TemplateAsset>("Level1"), nullptr);

  res.ReleaseAsset("Level/Level1");
  EXPECT_EQ(res.GetAsset("Level/Level1"), nullptr);
  // The test still holds the first asset, so a newly loaded one cannot reuse its address and the
  // comparison is reliable.
  EXPECT_NE(res.Load<TextAsset>("Level1"), first);
}

TEST_F(ResourceMgrTest, AMissingAssetIsReportedOnceWhenItsAbsenceIsCached) {
  struct Case {
    bool cache;
    size_t reports;
  };
  // Uncached, each of the three loads looks again and reports: 3 lines. Cached, the first load
  // stores the absence and the other two stay silent: 1 line.
  for (const Case& c : {Case{false, 3}, Case{true, 1}}) {
    SCOPED_TRACE(c.cache ? "cached" : "not cached");
    // Each case has to start without anything remembered from the one before.
    ResourceMgr::Instance().ReleaseAll();
    LogCapture log;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(ResourceMgr::Instance().Load<TextAsset>("Gone", c.cache), nullptr);
    size_t reports = 0;
    for (const auto& line : log.Lines())
      reports += line.level == LogLevel::Error && line.text == kMissing + std::string("Level/Gone");
    EXPECT_EQ(reports, c.reports);
  }
}

TEST_F(ResourceMgrTest, AnUnknownNameIsReportedAndNeverLoaded) {
  LogCapture log;
  ResourceMgr& res = ResourceMgr::Instance();
  EXPECT_EQ(res.GetAssetPath("Nowhere"), std::nullopt);
  EXPECT_EQ(res.Load<TextAsset>("Nowhere"), nullptr);
  LoadInto("Nowhere", "a");
  // A known name completes after two steps, so three are enough to show that this listener is not
  // called.
  Frames(3, 0.02);
  EXPECT_TRUE(journal.empty());
  // One error each from GetAssetPath, the synchronous load and the asynchronous load.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, kUnknown + std::string(" name=Nowhere")));
  EXPECT_FALSE(log.Contains(LogLevel::Error, kMissing));
}

TEST_F(ResourceMgrTest, AsynchronousLoadsCompleteOnALaterFrameUnlessCached) {
  LoadInto("Level1", "a");
  EXPECT_TRUE(journal.empty());
  app.Step(0.02);  // the request starts
  EXPECT_TRUE(journal.empty());
  app.Step(0.02);  // the engine's load finishes; the listener runs
  EXPECT_EQ(journal, std::vector<std::string>{"a:[2, 4]"});

  // Now the text is cached, so the listener runs inside the Load call and no step is needed.
  LoadInto("Level1", "b");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:[2, 4]", "b:[2, 4]"}));
}

TEST_F(ResourceMgrTest, RequestsForOnePathAndKindShareOneEngineLoad) {
  LogCapture log;  // the text is no template
  LoadInto("Level1", "a");
  LoadInto("Level1", "b");
  LoadInto("Level1", "template", AssetType::Template);
  app.Step(0.02);
  // Three requests but two engine loads: a and b share the one for the text, and the template
  // request has its own because its kind differs.
  EXPECT_EQ(engine::Assets::PendingCount(), 2u);
  LoadInto("Level1", "c");  // joins the request in flight
  app.Step(0.02);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:[2, 4]", "b:[2, 4]", "c:[2, 4]"}));
  // The next request moved into the finished one's place and waits for the next step.
  app.Step(0.02);
  EXPECT_EQ(journal.back(), "template:<none>");
  EXPECT_EQ(engine::Assets::PendingCount(), 0u);
}

TEST_F(ResourceMgrTest, AnAsynchronousLoadThatFindsNothingCompletesWithNothing) {
  LoadInto("Gone", "a");
  // The first frame starts the request and the second finishes it.
  Frames(2, 0.02);
  EXPECT_EQ(journal, std::vector<std::string>{"a:<none>"});
  // The absence is cached: a synchronous load now reports nothing.
  LogCapture log;
  EXPECT_EQ(ResourceMgr::Instance().Load<TextAsset>("Gone"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ResourceMgrTest, CreateGameObjectInstantiatesTheTemplate) {
  ResourceMgr& res = ResourceMgr::Instance();
  engine::Node* parent = app.GetWorld().CreateRoot("Parent");
  engine::Node* item = res.CreateGameObject("NumberItem", true, parent);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Parent(), parent);
  EXPECT_NE(item->Find("Bg"), nullptr);

  engine::Node* loose = res.CreateGameObject("NumberItem");
  ASSERT_NE(loose, nullptr);
  EXPECT_NE(loose, item);
  EXPECT_EQ(loose->Parent(), nullptr);
  EXPECT_TRUE(loose->ActiveInHierarchy());

  LogCapture log;
  EXPECT_EQ(res.CreateGameObject("Gone"), nullptr);
  // Although the message ends in "path=", what follows it here is the asset's name, "Gone", and
  // not its path "Level/Gone".
  EXPECT_TRUE(log.Contains(LogLevel::Error, kNoTemplate + std::string("Gone")));
}

TEST_F(ResourceMgrTest, APrefabNestedAMillionDeepIsRefusedWithALine) {
  // A reader that makes one nested call per level would be likely to run out of stack at this
  // depth, so the template has to be refused with an error and a null result.
  const size_t depth = 1000000;
  // Replaces the table written by the constructor. That works because the manager reads the table
  // when it is created, which here happens only in the CreateGameObject call below.
  WriteNameTable({{"Deep", "Prefab/Deep"}});
  WriteAsset("Prefab/Deep.json", R"({"name": "D", "children": )" + std::string(depth, '[') +
                                     std::string(depth, ']') + "}");
  LogCapture log;
  EXPECT_EQ(ResourceMgr::Instance().CreateGameObject("Deep"), nullptr);
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "template Prefab/Deep: not a JSON node tree (it nests"));
}

TEST_F(ResourceMgrTest, TheNameTablePairsNamesAndPathsByPosition) {
  struct Case {
    const char* table;
    bool knowsLevel1;
    bool knowsLevel2;
    bool reported;
  };
  // A key or value without a partner is dropped silently and the pairs before it still count. A
  // repeated key spoils the whole table, so even Level1 is unknown, and so does a table of the
  // wrong shape or one that is not JSON.
  const Case cases[] = {
      {R"({"keys": ["Level1", "Level2"], "values": ["Level/Level1"]})", true, false, false},
      {R"({"keys": ["Level1"], "values": ["Level/Level1", "Level/Level2"]})", true, false, false},
      {R"({"keys": ["Level1", "Level1"], "values": ["a", "b"]})", false, false, true},
      {R"({"keys": "Level1"})", false, false, true},
      {"not json", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    WriteAsset("ExportResourceText.json", c.table);
    // Destroying the manager's node makes the next Instance call build a new manager that reads
    // the table just written. The log capture opens in between so that it catches errors from that
    // reading.
    engine::World::DestroyImmediate(&ResourceMgr::Instance().GetNode());
    LogCapture log;
    ResourceMgr& res = ResourceMgr::Instance();
    EXPECT_EQ(log.Contains(LogLevel::Error, "ExportResourceText"), c.reported);
    EXPECT_EQ(res.GetAssetPath("Level1").has_value(), c.knowsLevel1);
    EXPECT_EQ(res.GetAssetPath("Level2").has_value(), c.knowsLevel2);
  }
}

std::string FullName(const Sprite& sprite) {
  return sprite.atlasName + "/" + sprite.name;
}

// An atlas of named sprites that counts how often it is asked.
class CountingAtlas : public SpriteAtlasAsset {
 public:
  explicit CountingAtlas(std::string atlasName) : name_(std::move(atlasName)) {}
  std::shared_ptr<const Sprite> GetSprite(std::string_view name) const override {
    ++asked;
    // Only names with this prefix exist in the atlas; others, such as "missing", give null.
    if (name.rfind("bg_style1_", 0) != 0)
      return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->atlasName = name_;
    sprite->name = std::string(name);
    return sprite;
  }
  // Mutable because GetSprite is const and still has to count its calls.
  mutable int asked = 0;

 private:
  std::string name_;
};

TEST_F(ResourceMgrTest, SpritesAreLookedUpOncePerAtlasAndName) {
  WriteNameTable({{"MainAtlas", "Atlas/MainAtlas"}, {"Slots", "Atlas/Slots"}});
  WriteAsset("Atlas/MainAtlas.json", "{}");
  WriteAsset("Atlas/Slots.json", "{}");
  int reads = 0;
  std::shared_ptr<CountingAtlas> main;
  SpriteAtlasAsset::SetReader([&](std::string_view path, std::string) {
    ++reads;
    // Names the atlas after the last part of its path, so "Atlas/Slots" becomes "Slots".
    auto atlas = std::make_shared<CountingAtlas>(std::string(path.substr(path.find('/') + 1)));
    if (path == "Atlas/MainAtlas")
      main = atlas;
    return atlas;
  });
  ResourceMgr& res = ResourceMgr::Instance();

  const auto sprite = res.GetSpriteSync("bg_style1_2");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(FullName(*sprite), "MainAtlas/bg_style1_2");
  EXPECT_EQ(res.GetSpriteSync("bg_style1_2"), sprite);
  // The second request was answered from the sprite cache without asking the atlas.
  EXPECT_EQ(main->asked, 1);

  EXPECT_EQ(res.GetSpriteSync("missing"), nullptr);
  EXPECT_EQ(res.GetSpriteSync("missing"), nullptr);
  // An absent sprite is remembered too: two requests for it raise the count by one, from 1 to 2.
  EXPECT_EQ(main->asked, 2);

  // The same sprite name in another atlas is a separate entry. Without an atlas name, MainAtlas is
  // searched.
  EXPECT_EQ(FullName(*res.GetSpriteSync("bg_style1_2", "Slots")), "Slots/bg_style1_2");
  EXPECT_EQ(reads, 2);
  // The reader refers to local variables of this test, so it has to be removed before they go out
  // of scope.
  SpriteAtlasAsset::SetReader(nullptr);
}

using ShippedNameTableTest = test::ManagerFixture;

// Uses the plain manager fixture, without an assets folder of the test's own, so the names are
// looked up in the table that ships with the app.
TEST_F(ShippedNameTableTest, NamesEveryWindowTileAndAtlas) {
  LogCapture log;
  ResourceMgr& res = ResourceMgr::Instance();
  for (const char* name :
       {"MainPanel", "SkillReplacePanel", "SkillKnapPanel", "GamePanel", "AchivePanel",
        "TestMutilOpenPanel", "SlotsPanel", "ConfirmPanel", "RewardShowUI", "GMPanel", "MainAtlas",
        "Slots", "NumberItem", "DollarItem", "RedPoint", "Level1", "Level2"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(res.GetAssetPath(name).has_value());
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
