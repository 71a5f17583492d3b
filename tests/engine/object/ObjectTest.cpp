/*
 * Lets Recorder components write each callback they get into one shared list, then compares that
 * list with the expected order. A component is created and enabled at once on an active node in
 * the world, started at the beginning of the next frame, and then gets update and late update in
 * each frame while enabled. The tests change the tree before, during and between frames, by
 * adding, disabling, destroying, detaching and messaging, and check who still gets a callback and
 * when. Most call Take first, to drop the entries of their preparation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <string_view>

#include "engine/Recorder.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/object/World.h"

namespace {

using Log = std::vector<std::string>;
using engine::Handle;
using engine::Node;
using engine::World;
using test::Recorder;

class ObjectTest : public testing::Test {
 protected:
  // Empties the list as it returns it, so each expectation covers only what happened since the
  // last Take.
  Log Take() { return std::exchange(log_, {}); }
  void Frame() { app_.Step(0.1); }

  Log log_;  // outlives the app, whose teardown still logs
  engine::App app_;
  // Must stay below app_, as members are set in the order they are declared.
  World& world_ = app_.GetWorld();
};

TEST_F(ObjectTest, CallbacksRunInHostOrder) {
  Node* node = world_.CreateRoot("a");
  node->AddComponent<Recorder>(&log_, "a");
  // No frame has run yet: create and enable come from AddComponent itself, start waits for the
  // frame.
  EXPECT_EQ(Take(), (Log{"a:create", "a:enable"}));
  Frame();
  EXPECT_EQ(Take(), (Log{"a:start", "a:update", "a:late"}));
  Frame();
  EXPECT_EQ(Take(), (Log{"a:update", "a:late"}));
}

TEST_F(ObjectTest, DisableAndEnableByNodeOrComponent) {
  Node* parent = world_.CreateRoot("p");
  Node* child = parent->CreateChild("c");
  Recorder* r = child->AddComponent<Recorder>(&log_, "c");
  Frame();
  Take();

  // The component is told although only its node's parent changed; what counts is whether the
  // whole chain above it is active.
  parent->SetActive(false);
  EXPECT_EQ(Take(), Log{"c:disable"});
  EXPECT_FALSE(child->ActiveInHierarchy());
  Frame();
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  EXPECT_EQ(Take(), Log{"c:enable"});

  // The only entry of these three lines comes from here. A component that is switched off itself
  // hears nothing when its node goes off and on.
  r->SetEnabled(false);
  child->SetActive(false);
  child->SetActive(true);
  EXPECT_EQ(Take(), Log{"c:disable"});
  r->SetEnabled(true);
  EXPECT_EQ(Take(), Log{"c:enable"});
}

TEST_F(ObjectTest, InactiveNodeCreatesNothingUntilActivated) {
  Node* node = world_.CreateRoot("n");
  node->SetActive(false);
  node->AddComponent<Recorder>(&log_, "n");
  Frame();
  EXPECT_TRUE(Take().empty());
  node->SetActive(true);
  // Create was held back as well, not just enable, and follows on the first activation.
  EXPECT_EQ(Take(), (Log{"n:create", "n:enable"}));
}

TEST_F(ObjectTest, DeferredDestroyEndsTheFrameThenReadsNone) {
  Node* node = world_.CreateRoot("d");
  Handle<Recorder> recorder = node->AddComponent<Recorder>(&log_, "d");
  Handle<Node> handle = node;
  Frame();
  Take();

  World::Destroy(node);
  // Destroy only marks the node, which still gets its update and late update in the coming frame.
  EXPECT_TRUE(handle);
  Frame();
  EXPECT_EQ(Take(), (Log{"d:update", "d:late", "d:disable", "d:destroy"}));
  EXPECT_TRUE(handle.IsNone());
  EXPECT_TRUE(recorder.IsNone());
  EXPECT_EQ(world_.RootCount(), 0u);
}

TEST_F(ObjectTest, ImmediateDestroyOfSubtreeAndOfOneComponent) {
  Node* root = world_.CreateRoot("r");
  Node* child = root->CreateChild("k");
  Handle<Node> childHandle = child;
  child->AddComponent<Recorder>(&log_, "k");
  Recorder* own = root->AddComponent<Recorder>(&log_, "r");
  Take();

  // Takes one component and leaves its node standing.
  World::DestroyImmediate(own);
  EXPECT_EQ(Take(), (Log{"r:disable", "r:destroy"}));
  EXPECT_EQ(root->ComponentCount(), 0u);

  World::DestroyImmediate(root);
  // The root has no component left, so only the child's callbacks show; the child ends with its
  // parent.
  EXPECT_EQ(Take(), (Log{"k:disable", "k:destroy"}));
  EXPECT_TRUE(childHandle.IsNone());
}

TEST_F(ObjectTest, ComponentAddedDuringUpdateWaitsForTheNextFrame) {
  Node* node = world_.CreateRoot("n");
  Recorder* first = node->AddComponent<Recorder>(&log_, "first");
  Frame();
  Take();
  bool added = false;
  first->onUpdate = [&] {
    // The exchange lets this add just once, though update runs again in the second frame.
    if (!std::exchange(added, true))
      node->AddComponent<Recorder>(&log_, "second");
  };
  Frame();
  EXPECT_EQ(Take(), (Log{"first:update", "second:create", "second:enable", "first:late"}));
  Frame();
  // The new component's start comes before the first update of the whole pass, not just before its
  // own.
  EXPECT_EQ(Take(),
            (Log{"second:start", "first:update", "second:update", "first:late", "second:late"}));
}

TEST_F(ObjectTest, DestroyedDuringUpdateIsSkippedLaterInThePass) {
  Node* a = world_.CreateRoot("a");
  Node* b = world_.CreateRoot("b");
  Recorder* ra = a->AddComponent<Recorder>(&log_, "a");
  b->AddComponent<Recorder>(&log_, "b");
  Frame();
  Take();
  // The first root updates before the second, so the second is destroyed ahead of its turn and its
  // update is missing below.
  ra->onUpdate = [&] { World::DestroyImmediate(b); };
  Frame();
  EXPECT_EQ(Take(), (Log{"a:update", "b:disable", "b:destroy", "a:late"}));
}

TEST_F(ObjectTest, ComponentEnabledDuringUpdateRunsLaterInThePass) {
  Node* a = world_.CreateRoot("a");
  Recorder* ra = a->AddComponent<Recorder>(&log_, "a");
  Recorder* rb = world_.CreateRoot("b")->AddComponent<Recorder>(&log_, "b");
  Frame();
  // It has had its start in the frame above, so once enabled again it can join the pass that is
  // running, unlike a component just added.
  rb->SetEnabled(false);
  Take();
  ra->onUpdate = [&] { rb->SetEnabled(true); };
  Frame();
  EXPECT_EQ(Take(), (Log{"a:update", "b:enable", "b:update", "a:late", "b:late"}));
}

// The passes keep their own list of components, compacted as components go: those that stay must
// keep answering to being disabled and enabled.
TEST_F(ObjectTest, ComponentsThatOutliveManyDestroysKeepTheirCallbacks) {
  std::vector<Node*> doomed;
  // All of these come before the kept component, so its place in the passes' list moves when they
  // go.
  for (int i = 0; i < 200; ++i)
    doomed.push_back(world_.CreateRoot("doomed"));
  for (Node* node : doomed)
    node->AddComponent<Recorder>();
  Recorder* kept = world_.CreateRoot("kept")->AddComponent<Recorder>(&log_, "k");
  Node* detached = world_.CreateRoot("detached");
  detached->AddComponent<Recorder>();
  Frame();
  // Disabled while the others are destroyed, so that enabling it later has to find it at its new
  // place.
  kept->SetEnabled(false);
  for (Node* node : doomed)
    World::Destroy(node);
  // Detach hands over ownership, and the reset ends the node at once, outside any Destroy call.
  detached->Detach().reset();
  Frame();
  Take();
  kept->SetEnabled(true);
  Frame();
  EXPECT_EQ(Take(), (Log{"k:enable", "k:update", "k:late"}));
}

TEST_F(ObjectTest, ImmediateDestroyOfCodeThatIsRunningIsRefusedAndDeferred) {
  // From the Update of a component on "window/button", each case destroys something at once.
  struct Case {
    const char* name;
    std::function<void(Node& window, Node& button, Recorder& own)> destroy;
    // Whether the call logs an error. Clearing the scene logs none, but it too leaves the running
    // component alive until the end of the frame.
    bool refused;
  };
  const Case cases[] = {
      {"its own node", [](Node&, Node& button, Recorder&) { World::DestroyImmediate(&button); },
       true},
      {"a node above it", [](Node& window, Node&, Recorder&) { World::DestroyImmediate(&window); },
       true},
      {"itself", [](Node&, Node&, Recorder& own) { World::DestroyImmediate(&own); }, true},
      {"the scene it is in",
       [](Node& window, Node&, Recorder&) { window.GetWorld()->ClearScene(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* window = world_.CreateRoot("window");
    Node* button = window->CreateChild("button");
    Recorder* own = button->AddComponent<Recorder>(&log_, "button");
    Handle<Node> windowHandle = window;
    Handle<Recorder> ownHandle = own;
    Frame();
    Take();
    bool lived = false;
    own->onUpdate = [&, window, button, own] {
      c.destroy(*window, *button, *own);
      // Noted right after the call, while the component's own update is still running.
      lived = !Handle<Recorder>(own).IsNone();
    };
    engine::LogCapture capture;
    Frame();
    EXPECT_TRUE(lived) << "the running code outlives the call";
    EXPECT_EQ(capture.Contains(engine::LogLevel::Error, "cannot be destroyed at once"), c.refused);
    EXPECT_TRUE(ownHandle.IsNone()) << "gone at the end of the frame";
    const Log log = Take();
    // The refused call and the later destroy together end the component only once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "button:destroy"), 1);
    // Clears up for the next case where the window is still there. It goes through the handle
    // because in the other cases the window is gone, and the plain pointer would dangle.
    World::DestroyImmediate(windowHandle.Get());
  }

  // Code that is not running is destroyed at once, from any callback.
  Node* other = world_.CreateRoot("other");
  Recorder* caller = world_.CreateRoot("caller")->AddComponent<Recorder>(&log_, "caller");
  Handle<Node> otherHandle = other;
  Frame();
  bool goneAtOnce = false;
  // Runs in a different tree from the node it destroys, so nothing has to be put off.
  caller->onUpdate = [&] {
    World::DestroyImmediate(otherHandle.Get());
    goneAtOnce = otherHandle.IsNone();
  };
  Frame();
  EXPECT_TRUE(goneAtOnce);
}

TEST_F(ObjectTest, PauseAndQuitReachCreatedComponents) {
  world_.CreateRoot("a")->AddComponent<Recorder>(&log_, "a");
  Take();
  app_.SetPaused(true);
  // A repeated pause or quit brings no second callback.
  app_.SetPaused(true);
  app_.SetPaused(false);
  app_.Quit();
  app_.Quit();
  // No frame has run, so these also reach a component that has not had its start.
  EXPECT_EQ(Take(), (Log{"a:pause", "a:resume", "a:quit"}));
}

TEST_F(ObjectTest, DetachedTreeGetsCallbacksWhenAttached) {
  std::unique_ptr<Node> tree = Node::Create("t");
  tree->CreateChild("c")->AddComponent<Recorder>(&log_, "c");
  tree->AddComponent<Recorder>(&log_, "t");
  // Outside a world even an active tree gets no callbacks.
  EXPECT_TRUE(Take().empty());
  world_.AddRoot(std::move(tree));
  // Parents come before their children, whatever the order in which the components were added.
  EXPECT_EQ(Take(), (Log{"t:create", "t:enable", "c:create", "c:enable"}));
}

TEST_F(ObjectTest, SceneClearKeepsMarkedRoots) {
  Node* kept = world_.CreateRoot("kept");
  world_.CreateRoot("scene")->AddComponent<Recorder>(&log_, "s");
  // Marking a node deep in a tree keeps the root above it, and so the whole tree.
  world_.KeepAcrossScenes(*kept->CreateChild("inner"));
  Take();
  world_.ClearScene();
  EXPECT_EQ(Take(), (Log{"s:disable", "s:destroy"}));
  ASSERT_EQ(world_.RootCount(), 1u);
  EXPECT_EQ(world_.Root(0)->Name(), "kept");
}

TEST_F(ObjectTest, PathsSiblingsAndReparenting) {
  Node* root = world_.CreateRoot("Root");
  Node* a = root->CreateChild("A");
  Node* b = root->CreateChild("B");
  Node* leaf = b->CreateChild("Leaf");
  // A path from the world starts with the root's name; one from a node starts with its children.
  EXPECT_EQ(world_.Find("Root/B/Leaf"), leaf);
  EXPECT_EQ(root->Find("B/Leaf"), leaf);
  EXPECT_EQ(root->Find("B/Missing"), nullptr);

  b->SetAsFirstSibling();
  EXPECT_EQ(root->Child(0), b);
  EXPECT_EQ(a->SiblingIndex(), 1);

  // The leaf leaves its old parent as it joins the new one.
  leaf->SetParent(a);
  EXPECT_EQ(root->Find("A/Leaf"), leaf);
  EXPECT_EQ(b->ChildCount(), 0u);
}

// Answers every message not starting with "Ignored"; `onHear` may change the node meanwhile.
class Hearer : public engine::Component {
 public:
  Hearer(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  std::function<void()> onHear;
  bool OnMessage(std::string_view message, const std::any& argument) override {
    // Checked before the argument is read: any_cast throws if the argument is not an int.
    if (message.starts_with("Ignored"))
      return false;
    log_->push_back(name_ + ":" + std::string(message) + ":" +
                    std::to_string(std::any_cast<int>(argument)));
    if (onHear)
      onHear();
    // Counts this component in the number SendMessage returns.
    return true;
  }

 private:
  Log* log_;
  std::string name_;
};

TEST_F(ObjectTest, AMessageReachesTheComponentsOfTheNodeAsTheyWereWhenItWasSent) {
  Node* node = world_.CreateRoot("n");
  Hearer* first = node->AddComponent<Hearer>(&log_, "first");
  Hearer* second = node->AddComponent<Hearer>(&log_, "second");
  Hearer* third = node->AddComponent<Hearer>(&log_, "third");
  first->onHear = [&] { node->AddComponent<Hearer>(&log_, "added"); };
  // Holds a handle, not a pointer, because the second Ping runs this again when the third
  // component is already gone.
  second->onHear = [third = Handle<engine::Component>(third)] {
    if (third)
      World::DestroyImmediate(third.Get());
  };
  second->SetEnabled(false);
  EXPECT_EQ(node->SendMessage("Ping", 7), 2);
  EXPECT_EQ(Take(), (Log{"first:Ping:7", "second:Ping:7"}))
      << "disabled ones hear it, added ones wait, destroyed ones are skipped";
  // Otherwise each further message would add one more component.
  first->onHear = nullptr;
  EXPECT_EQ(node->SendMessage("Ping", 8), 3);
  EXPECT_EQ(Take(), (Log{"first:Ping:8", "second:Ping:8", "added:Ping:8"}));

  engine::LogCapture capture;
  EXPECT_EQ(node->SendMessage("IgnoredQuietly", 0), 0);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
  // Nobody answers this time either; the option is what turns that into a logged error.
  EXPECT_EQ(node->SendMessage("IgnoredLoudly", 0, engine::SendMessageOptions::RequireReceiver), 0);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "IgnoredLoudly has no receiver"));
}

}  // namespace
