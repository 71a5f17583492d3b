/*
 * Runs UIMgr as the game does, through GameInit, against window templates written by the tests. A
 * window is opened by type, found through the manager's table and then hidden or closed, at once
 * or with its animation, while the tests step frames of 0.02 s and look at its node. Window code
 * that calls back into the manager is played by static hooks on HookedWindow. A closed window
 * leaves the table at once but its node lives to the end of the frame, so the tests watch
 * destruction through handles.
 */
#include "ui/UIMgr.h"

#include <gtest/gtest.h>

#include "GameHost.h"
#include "data/TableAssets.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "player/DataMgr.h"
#include "player/GameInit.h"
#include "res/ResFixture.h"
#include "ui/UIUtils.h"
#include "util/debug/Print.h"

namespace {

using engine::LogLevel;

// A window whose own callbacks run what the test gives them.
class HookedWindow : public UIBase {
 public:
  // Both hooks are shared by the windows of this kind, so a hook that is meant for one window has
  // to check uiType first.
  static inline std::function<void(HookedWindow&)> onUpdate;
  static inline std::function<void(HookedWindow&)> onDisable;
  void Update() override {
    if (onUpdate)
      onUpdate(*this);
  }
  void OnDisable() override {
    if (onDisable)
      onDisable(*this);
  }
  // Counted by the hooks themselves, per window, so that a hook can act on its first run only.
  int calls = 0;
};

// Runs once, the first time its node stops being active.
class DisableHook : public engine::Component {
 public:
  std::function<void()> run;
  void OnDisable() override {
    // Emptied before it is called, so a second OnDisable, even one caused by the call itself,
    // finds nothing to run.
    if (auto once = std::exchange(run, nullptr))
      once();
  }
};

// Builds a window template as JSON text. The children are pasted in as they are, so several have
// to be joined by commas; an empty string gives an empty list. Of the styles used here, 1 grows
// the window and 4 slides it, over 0.2 s.
std::string Window(const std::string& name, int showStyle, const std::string& children = "") {
  return R"({"name": ")" + name +
         R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [40, 40]},
             "components": [{"kind": "HookedWindow", "showStyle": )" +
         std::to_string(showStyle) + R"(, "duration": 0.2}], "children": [)" + children + "]}";
}

// The start-up node with its window root, over an assets folder of test windows: the three
// start-up windows and the GM panel open, the achievements window ready to open.
class UIMgrTest : public test::ResFixture {
 protected:
  UIMgrTest() {
    engine::RegisterEngineComponents();
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    // The templates below name this kind, so it is registered before GameInit or OpenSync loads
    // one.
    RegisterWindowKind<HookedWindow>(engine::ComponentRegistry::Instance(), "HookedWindow");
    WriteNameTable({{"MainPanel", "UI/MainPanel"},
                    {"GamePanel", "UI/GamePanel"},
                    {"RewardShowUI", "UI/RewardShowUI"},
                    {"GMPanel", "UI/GMPanel"},
                    {"AchivePanel", "UI/AchivePanel"},
                    {"RedPoint", "Prefab/RedPoint"}});
    test::WriteStartTables(assets_.Path());
    WriteAsset("UI/MainPanel.json", Window("Hud", 0));
    WriteAsset("UI/GamePanel.json", Window("Board", 0));
    // A growing and a sliding window, each over a backdrop that lets taps through.
    const std::string dim = R"({"name": "Dim", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
        "size": [0, 0]}, "components": [{"kind": "Image", "raycastTarget": false},
        {"kind": "Backdrop"}]})";
    WriteAsset("UI/RewardShowUI.json", Window("Reward", 1, dim));
    WriteAsset("UI/GMPanel.json", Window("Gm", 4, dim));
    // Btn has no components and serves as a widget to hang a badge on; Btn_Close is the one button
    // in these templates marked as a close control.
    WriteAsset("UI/AchivePanel.json",
               Window("Achive", 0, R"({"name": "Btn", "layer": 5, "rect": {"size": [100, 50]}},
                  {"name": "Btn_Close", "rect": {"size": [80, 80], "pos": [200, 300]},
                   "components": [{"kind": "Image"}, {"kind": "Button", "closeControl": true}]})"));
    WriteAsset(
        "Prefab/RedPoint.json",
        R"({"name": "RedPoint", "rect": {"size": [20, 20]}, "children": [{"name": "Dot"}]})");

    std::unique_ptr<engine::Node> init = engine::Node::Create("GameInit");
    init->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    engine::Node* panelParent = init->CreateChild("panelParent");
    panelParent->SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The parent is set before the node joins the world, so GameInit has it when the world first
    // runs it.
    init->AddComponent<GameInit>()->panelParent = panelParent;
    app.GetWorld().AddRoot(std::move(init));
    UIMgr::Instance().OpenSync(UIType::GMPanel);
    // 15 frames of 0.02 s are 0.3 s, past the 0.2 s of the animations.
    Frames(15, 0.02);  // loaded, and the animated windows fully shown
  }
  ~UIMgrTest() override {
    // The hooks are static and capture a test's locals, so they are cleared before the base
    // fixture takes the windows down.
    HookedWindow::onUpdate = nullptr;
    HookedWindow::onDisable = nullptr;
  }

  // Reads the manager's table directly, so it also finds a hidden window, for which GetUIBase
  // gives null. Null here means that the type has no window in the table.
  UIBase* Live(UIType type) {
    auto it = UIMgr::Instance().nameUIDict.find(type);
    return it == UIMgr::Instance().nameUIDict.end() ? nullptr : it->second.Get();
  }
  // Press and release at the centre of a node, as the window delivers them.
  void Tap(const engine::Node& node) {
    const glm::vec2 centre = node.WorldRect().Center();
    // World heights grow upwards while pointer positions run down from the top: on a canvas 1280
    // high, a centre at 940 is pushed as 340.
    const glm::vec2 topLeft(centre.x, engine::kDesignCanvasSize.y - centre.y);
    engine::Input::Push({engine::PointerEvent::Type::Down, topLeft});
    engine::Input::Push({engine::PointerEvent::Type::Up, topLeft});
    Frames(1, 0.02);
  }
  // A key press, as the window delivers it.
  void Key(engine::Key key) {
    engine::Input::PushKey(key);
    Frames(1, 0.02);
  }
  UIMgr& ui = UIMgr::Instance();
  engine::Ui widgets{app};
};

TEST_F(UIMgrTest, StartUpOpensTheThreeWindowsInTheirDrawOrder) {
  for (const auto& [type, layer] : {std::pair{UIType::MainPanel, 0},
                                    {UIType::GamePanel, 30},
                                    {UIType::RewardShowUI, 80},
                                    {UIType::GMPanel, 90}}) {
    SCOPED_TRACE(std::string(ToString(type)));
    ASSERT_TRUE(ui.IsOpen(type));
    UIBase* window = ui.GetUIBase(type);
    EXPECT_EQ(window->GetNode().Name(), ToString(type)) << "the root is named after its type";
    EXPECT_EQ(window->uiType, type);
    EXPECT_EQ(window->layer, layer);
    EXPECT_EQ(window->GetNode().GetComponent<engine::Canvas>()->SortOrder(), layer);
    EXPECT_TRUE(window->GetNode().GetComponent<engine::Canvas>()->OverrideSorting());
    // The template asks for a size of 40 by 40, so the full size also shows that opening a window
    // lays it out anew.
    EXPECT_EQ(window->GetNode().Size(), glm::vec2(720, 1280)) << "stretched over the root";
  }
}

// Both requests are made before the template has loaded, so the second finds the first still
// pending; its data and its callback are dropped.
TEST_F(UIMgrTest, OpenTwiceInOneFrameMakesOneWindowAndCallsTheFirstCallbackOnly) {
  std::vector<std::string> calls;
  Print::SetEnabled(true);
  engine::LogCapture log;
  ui.Open(UIType::AchivePanel, std::string("first"),
          [&](const std::any& data) { calls.push_back(std::any_cast<std::string>(data)); });
  ui.Open(UIType::AchivePanel, std::string("second"),
          [&](const std::any& data) { calls.push_back(std::any_cast<std::string>(data)); });
  EXPECT_FALSE(ui.IsOpen(UIType::AchivePanel)) << "not loaded yet";
  Frames(3, 0.02);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "已经打开了相同的面板了,注意callback处理"));
  // The fixture's four windows and this one; a second copy would make six.
  EXPECT_EQ(Live(UIType::AchivePanel)->GetNode().Parent()->ChildCount(), 5u);

  // Cached now: a closed window's next Open completes within the call.
  ui.ClosePanel(UIType::AchivePanel);
  ui.Open(UIType::AchivePanel, std::string("third"),
          [&](const std::any& data) { calls.push_back(std::any_cast<std::string>(data)); });
  EXPECT_TRUE(ui.IsOpen(UIType::AchivePanel));
  EXPECT_EQ(calls.back(), "third");
}

TEST_F(UIMgrTest, HiddenIsNotOpenAndKeepsItsWindow) {
  UIBase* board = Live(UIType::GamePanel);
  ui.HidePanel(UIType::GamePanel);
  EXPECT_FALSE(ui.IsOpen(UIType::GamePanel));
  EXPECT_EQ(ui.GetUIBase(UIType::GamePanel), nullptr);
  // The animated close leaves a hidden window in the table, while the plain ClosePanel at the end
  // of this test removes one.
  ui.ClosePanelWithAnim(UIType::GamePanel);
  EXPECT_EQ(Live(UIType::GamePanel), board) << "animated close ignores a hidden window";

  ui.Open(UIType::GamePanel);
  EXPECT_EQ(ui.GetUIBase(UIType::GamePanel), board) << "the same window comes back";
  ui.HidePanel(UIType::GamePanel);
  ui.ClosePanel(UIType::GamePanel);
  EXPECT_EQ(Live(UIType::GamePanel), nullptr);
}

// The layers are 0, 30, 80 and 90. The comparison is strict, so the window on layer 30 itself
// stays.
TEST_F(UIMgrTest, HideByLayerHidesOnlyWindowsDrawnAbove) {
  ui.HideByLayer(30);
  EXPECT_TRUE(ui.IsOpen(UIType::MainPanel));
  EXPECT_TRUE(ui.IsOpen(UIType::GamePanel));
  EXPECT_FALSE(ui.IsOpen(UIType::RewardShowUI));
  EXPECT_FALSE(ui.IsOpen(UIType::GMPanel));
}

TEST_F(UIMgrTest, AWindowClosingItselfFromItsOwnCodeLeavesAtOnceAndIsDestroyedAfterTheFrame) {
  ui.OpenSync(UIType::AchivePanel);
  // A handle turns to none when its node is destroyed, so the test can ask after the node without
  // touching freed memory.
  engine::Handle<engine::Node> node(&Live(UIType::AchivePanel)->GetNode());
  bool leftAtOnce = false;
  HookedWindow::onUpdate = [&](HookedWindow& window) {
    if (window.uiType != UIType::AchivePanel)
      return;
    window.Close();
    // Still this window's own code: the window must outlive the call.
    ++window.calls;
    // Checked inside the callback, before the frame ends: the node is inactive and out of the
    // table, yet still there to be read.
    leftAtOnce = !window.GetNode().ActiveSelf() && !ui.IsOpen(UIType::AchivePanel) &&
                 Live(UIType::AchivePanel) == nullptr;
  };
  Frames(1, 0.02);
  EXPECT_TRUE(leftAtOnce);
  EXPECT_TRUE(node.IsNone()) << "destroyed at the end of the frame";

  // Closed from outside its code, a window leaves the same way.
  HookedWindow::onUpdate = nullptr;
  ui.OpenSync(UIType::AchivePanel);
  node = &Live(UIType::AchivePanel)->GetNode();
  Live(UIType::AchivePanel)->Close();
  // The node can still be read here because no frame has run since Close.
  EXPECT_FALSE(node->ActiveSelf());
  EXPECT_FALSE(ui.IsOpen(UIType::AchivePanel));
  Frames(1, 0.02);
  EXPECT_TRUE(node.IsNone());
}

TEST_F(UIMgrTest, ACloseButtonWhoseClickClosesItsWindow) {
  ui.OpenSync(UIType::AchivePanel);
  UIBase* window = Live(UIType::AchivePanel);
  engine::Handle<engine::Node> node(&window->GetNode());
  engine::Node* close = window->GetNode().Find("Btn_Close");
  int clicks = 0;
  // The first listener closes the window that owns the button; the second must still be called,
  // which makes two clicks.
  close->GetComponent<engine::Button>()->onClick.Add([&, window] {
    ++clicks;
    window->Close();
  });
  close->GetComponent<engine::Button>()->onClick.Add([&] { ++clicks; });
  Tap(*close);
  EXPECT_EQ(clicks, 2) << "the click runs to its end";
  EXPECT_TRUE(node.IsNone());
  EXPECT_FALSE(ui.IsOpen(UIType::AchivePanel));

  // Reopened within the frame it closed in, the type has one live window again.
  ui.OpenSync(UIType::AchivePanel);
  window = Live(UIType::AchivePanel);
  close = window->GetNode().Find("Btn_Close");
  // Closes and reopens inside one click, so the old window and the new one exist together until
  // the frame ends.
  close->GetComponent<engine::Button>()->onClick.Add([window] {
    window->Close();
    UIMgr::Instance().OpenSync(UIType::AchivePanel);
  });
  Tap(*close);
  ASSERT_TRUE(ui.IsOpen(UIType::AchivePanel));
  // The new window was made while the old one was still in memory, so it cannot have the same
  // address and comparing the pointers is enough.
  EXPECT_NE(Live(UIType::AchivePanel), window);
  // Five again: the old node went at the end of the frame that Tap ran.
  EXPECT_EQ(Live(UIType::AchivePanel)->GetNode().Parent()->ChildCount(), 5u);
}

TEST_F(UIMgrTest, EscapeClosesTheFrontWindowThroughItsCloseControl) {
  ui.OpenSync(UIType::AchivePanel);
  engine::Handle<engine::Node> node(&Live(UIType::AchivePanel)->GetNode());
  int closes = 0;
  node->Find("Btn_Close")->GetComponent<engine::Button>()->onClick.Add([&] {
    ++closes;
    UIMgr::Instance().GetUIBase(UIType::AchivePanel)->Close();
  });
  // In front of it, a window that takes taps and has no close control keeps Escape and stays.
  engine::Node& gm = Live(UIType::GMPanel)->GetNode();
  // The panel's backdrop has raycastTarget off, so without an Image of its own nothing in its
  // template would take taps.
  gm.AddComponent<engine::Image>();
  Key(engine::Key::Escape);
  EXPECT_TRUE(ui.IsOpen(UIType::GMPanel));
  EXPECT_TRUE(ui.IsOpen(UIType::AchivePanel));

  // With the GM panel hidden, the next Escape reaches the achievements window and works by
  // clicking its close control.
  ui.HidePanel(UIType::GMPanel);
  Key(engine::Key::Escape);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(ui.IsOpen(UIType::AchivePanel));
  EXPECT_TRUE(node.IsNone());
  Key(engine::Key::Escape);
  EXPECT_TRUE(ui.IsOpen(UIType::GamePanel)) << "the windows behind have no close control";
}

// The board's first update starts the walk, and hiding the reward popup changes the manager's
// table in the middle of it. The walk must neither trip over the windows closed meanwhile nor hide
// the one opened meanwhile.
TEST_F(UIMgrTest, HideByLayerFromAWindowsCallbackHidesTheWindowsLiveWhenItBegan) {
  // Hidden by the walk, the reward popup closes itself and the GM panel, then opens a new GM
  // panel: drawn above the layer, but not live when the walk began.
  engine::Handle<engine::Node> reward(&Live(UIType::RewardShowUI)->GetNode());
  const engine::Handle<UIBase> oldGm(Live(UIType::GMPanel));
  HookedWindow::onDisable = [&](HookedWindow& window) {
    // Closing the popup below may disable it again; the count lets only the first call through.
    // Because the type is tested first, other windows are not counted.
    if (window.uiType != UIType::RewardShowUI || window.calls++ != 0)
      return;
    ui.ClosePanel(UIType::RewardShowUI);
    ui.ClosePanel(UIType::GMPanel);
    ui.OpenSync(UIType::GMPanel);
  };
  HookedWindow::onUpdate = [&](HookedWindow& window) {
    if (window.uiType == UIType::GamePanel && window.calls++ == 0)
      ui.HideByLayer(30);
  };
  Frames(1, 0.02);
  EXPECT_TRUE(ui.IsOpen(UIType::MainPanel));
  EXPECT_TRUE(ui.IsOpen(UIType::GamePanel));
  EXPECT_EQ(Live(UIType::RewardShowUI), nullptr);
  EXPECT_TRUE(reward.IsNone());
  // The new panel is drawn at 90, above the given 30, and stays open only because the walk keeps
  // to the windows it began with.
  ASSERT_TRUE(ui.IsOpen(UIType::GMPanel));
  EXPECT_TRUE(oldGm.IsNone());
}

TEST_F(UIMgrTest, GivenLayerOverridesTheDefault) {
  // The empty braces stand for the data, so that the layer can be given as the third argument.
  ui.OpenSync(UIType::AchivePanel, {}, 5);
  EXPECT_EQ(
      ui.GetUIBase(UIType::AchivePanel)->GetNode().GetComponent<engine::Canvas>()->SortOrder(), 5);
}

TEST_F(UIMgrTest, CenterToBigShrinksOverItsDurationBeforeItHides) {
  engine::Node& reward = Live(UIType::RewardShowUI)->GetNode();
  EXPECT_EQ(reward.LocalScale(), glm::vec3(1)) << "grown by the end of its 0.2 s";
  ui.HidePanelWithAnim(UIType::RewardShowUI);
  // Five frames are 0.1 s of the 0.2 s, so a linear shrink from 1 to 0 stands at 0.5.
  Frames(5, 0.02);
  EXPECT_NEAR(reward.LocalScale().x, 0.5f, 1e-4) << "linear: half way after 0.1 s";
  EXPECT_TRUE(reward.ActiveSelf());
  // Eleven frames in all, 0.22 s: one more than the animation needs, so rounding in the summed
  // time does not matter.
  Frames(6, 0.02);
  EXPECT_FALSE(reward.ActiveSelf());
  // Hiding keeps the same window in the table, so the reference to its node stays good for the
  // reopening below.
  EXPECT_EQ(Live(UIType::RewardShowUI), &*reward.GetComponent<UIBase>());

  // Reopened, it grows again; closed, it shrinks and is then destroyed.
  ui.Open(UIType::RewardShowUI);
  Frames(5, 0.02);
  EXPECT_NEAR(reward.LocalScale().x, 0.5f, 1e-4);
  Frames(6, 0.02);
  EXPECT_EQ(reward.LocalScale(), glm::vec3(1));
  // The window is fully shown here, yet the animation starts over from nothing: 0.1 s later the
  // scale is 0.5 again.
  ui.Open(UIType::RewardShowUI);
  Frames(5, 0.02);
  EXPECT_NEAR(reward.LocalScale().x, 0.5f, 1e-4) << "opening a shown window plays it again";
  Frames(6, 0.02);
  engine::Handle<engine::Node> handle(&reward);
  ui.ClosePanelWithAnim(UIType::RewardShowUI);
  // After 0.18 s the shrink is still running and the node must exist; two more frames take it to
  // 0.22 s, past the end.
  Frames(9, 0.02);
  EXPECT_FALSE(handle.IsNone());
  Frames(2, 0.02);
  EXPECT_TRUE(handle.IsNone());
  EXPECT_EQ(Live(UIType::RewardShowUI), nullptr);
}

// The slide leaves to the left, so x falls from 0 as the panel hides and must rise again once it
// is reopened.
TEST_F(UIMgrTest, ReopeningASlidingWindowHalfWayTurnsItBack) {
  engine::Node& gm = Live(UIType::GMPanel)->GetNode();
  EXPECT_EQ(gm.LocalPosition(), glm::vec3(0));
  ui.HidePanelWithAnim(UIType::GMPanel);
  Frames(5, 0.02);
  const float halfWay = gm.LocalPosition().x;
  // Only brackets the position: clearly on its way, but not further out than 1500.
  EXPECT_LT(halfWay, -100.0f);
  EXPECT_GT(halfWay, -1500.0f);
  ui.Open(UIType::GMPanel);
  Frames(1, 0.02);
  EXPECT_GT(gm.LocalPosition().x, halfWay) << "back in from where it was";
  // 0.4 s, twice the full duration, so the panel has settled whatever part of the way was left.
  Frames(20, 0.02);
  EXPECT_TRUE(ui.IsOpen(UIType::GMPanel));
  EXPECT_NEAR(gm.LocalPosition().x, 0.0f, 1e-3);
}

TEST_F(UIMgrTest, ABackdropCoversTheWindowRootAndFadesWithTheShowStyle) {
  // The rectangle of the node that holds the windows, which the backdrop must fill even while its
  // own window is scaled or moved.
  const engine::Rect screen = Live(UIType::GMPanel)->GetNode().Parent()->WorldRect();
  for (const UIType type : {UIType::RewardShowUI, UIType::GMPanel}) {
    SCOPED_TRACE(static_cast<int>(type));
    engine::Node& window = Live(type)->GetNode();
    engine::Node& dim = *window.Find("Dim");
    const auto alpha = [&] { return dim.GetComponent<engine::GroupFader>()->Alpha(); };
    const auto expectCovers = [&] {
      const engine::Rect r = dim.WorldRect();
      EXPECT_NEAR(r.x, screen.x, 1e-2);
      EXPECT_NEAR(r.y, screen.y, 1e-2);
      EXPECT_NEAR(r.w, screen.w, 1e-2);
      EXPECT_NEAR(r.h, screen.h, 1e-2);
    };
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    expectCovers();
    // Remembered to show that an idle backdrop is not placed again every frame; a needless
    // placement would change the version.
    const uint64_t placed = dim.PlacementVersion();
    Frames(3, 0.02);
    EXPECT_EQ(dim.PlacementVersion(), placed) << "a shown window's backdrop stays put";

    ui.HidePanelWithAnim(type);
    Frames(5, 0.02);
    // Holds for both styles: a window 720 wide at half scale about its centre has its left edge
    // 180 further in, and the sliding one has moved sideways.
    EXPECT_GT(std::abs(window.WorldRect().x - screen.x), 100.0f) << "the window is half way";
    EXPECT_NEAR(alpha(), 0.5f, 1e-3) << "half faded after half the hide";
    // The backdrop is a child of the window, so it has to make up for the window's scale or offset
    // to go on covering the root.
    expectCovers();
    ui.Open(type);
    // Reopened half way through the hide, it has 0.22 s, enough for a whole show.
    Frames(11, 0.02);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    expectCovers();
  }
}

TEST_F(UIMgrTest, RedPointShowsOnceAtTheCornerAndGoesBackOnClose) {
  ui.OpenSync(UIType::AchivePanel);
  UIBase* window = ui.GetUIBase(UIType::AchivePanel);
  engine::Node* button = window->GetNode().Find("Btn");
  window->SetRedPoint(*button, true, {-10, 0});
  // The same call again must find the badge already there and not add another.
  window->SetRedPoint(*button, true, {-10, 0});
  ASSERT_EQ(button->ChildCount(), 1u);
  engine::Node* badge = button->Child(0);
  EXPECT_EQ(badge->Name(), "RedPoint");
  EXPECT_EQ(badge->GetRectLayout().anchorMin, glm::vec2(1, 1));
  EXPECT_EQ(badge->GetRectLayout().pivot, glm::vec2(1, 1));
  const engine::Rect b = badge->WorldRect(), parent = button->WorldRect();
  // The badge's top right corner is pinned to the button's, then moved by the given offset: a
  // button whose right edge is at 410 gets a badge ending at 400. The tops stay level because the
  // offset's y is 0.
  EXPECT_FLOAT_EQ(b.x + b.w, parent.x + parent.w - 10);
  EXPECT_FLOAT_EQ(b.y + b.h, parent.y + parent.h);
  // Btn has layer 5 in its template; the badge's child must have it too, not just the badge's
  // root.
  EXPECT_EQ(badge->Find("Dot")->Layer(), 5) << "the badge takes its widget's layer, by its name";

  window->Hide();
  EXPECT_FALSE(badge->ActiveSelf()) << "back in the pool";
  // Taken off the button, so a pooled badge does not depend on the window's node.
  EXPECT_NE(badge->Parent(), button);
}

// Giving a badge back runs its callbacks, which may take off another badge that OnClosePanel had
// already found. That one must then be passed over, or it would enter the pool twice.
TEST_F(UIMgrTest, OnClosePanelGivesEachBadgeItFoundBackOnceWhateverTheirCallbacksDo) {
  ui.OpenSync(UIType::AchivePanel);
  UIBase* window = ui.GetUIBase(UIType::AchivePanel);
  engine::Node* button = window->GetNode().Find("Btn");
  engine::Node* close = window->GetNode().Find("Btn_Close");
  window->SetRedPoint(*button, true);
  window->SetRedPoint(*close, true);
  engine::Node* first = button->Child(0);
  engine::Node* second = close->Find("RedPoint");
  ASSERT_NE(second, nullptr);
  // Going back to the pool, the first badge takes the second one off meanwhile.
  first->AddComponent<DisableHook>()->run = [&] { window->SetRedPoint(*close, false); };
  engine::LogCapture log;
  window->OnClosePanel();
  // The message says that the node is already in the pool, so its absence shows that neither badge
  // was returned twice.
  EXPECT_FALSE(log.Contains(LogLevel::Error, "已经在池子里面了")) << "each badge goes back once";
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_FALSE(second->ActiveSelf());
  EXPECT_EQ(close->Find("RedPoint"), nullptr);

  window->SetRedPoint(*button, true);
  // Closing must also forget the badge noted for the widget; otherwise this call would take it as
  // still shown.
  EXPECT_EQ(button->ChildCount(), 1u) << "the widget can show a badge again";
}

TEST_F(UIMgrTest, ListItemsAreReusedThenSurplusOnesHidden) {
  engine::Node* list = app.GetWorld().CreateRoot("List");
  // Made in memory from its JSON, so no asset file is needed.
  auto item = std::make_shared<TemplateAsset>("Prefab/Item", nlohmann::json{{"name", "Item"}});
  for (int i = 0; i < 5; ++i)
    UIUtils::Instantiate(*list, *item, i);
  // Hidden beforehand, so HideChild meets one surplus item that is still shown, number 3, and one
  // that is already hidden.
  list->Child(4)->SetActive(false);
  const engine::Node* first = list->Child(0);
  // Indices 0 to 2 already have a child, so these calls reuse it and the list stays at five.
  for (int i = 0; i < 3; ++i)
    UIUtils::Instantiate(*list, *item, i);
  // The second argument is the first index to hide: 3 and 4 go, 0 to 2 stay.
  UIUtils::HideChild(*list, 3);
  ASSERT_EQ(list->ChildCount(), 5u);
  EXPECT_EQ(list->Child(0), first);
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(list->Child(i)->ActiveSelf(), i < 3) << i;
}

}  // namespace
