/*
 * Turns queued input into calls on the handler components of a world's nodes. Each pointer event
 * hit-tests a fresh draw list; Press stores its targets in the pointer's own state, which Drag and
 * Release then work from. Keyboard focus moves among nodes that Reach accepts, and a key tap is
 * played back through HandlePointer as a press and a release. Reach and the front-window search
 * read the shared list_, so it has to be collected after any scene change and before they run.
 * Targets kept between events are handles, fetched again at each use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

// Disabled or inactive components are passed over, so an event climbs beyond them to a parent.
// Only the first live match in component order is returned; Execute is what calls all of them.
template <class H>
H* HandlerOn(const Node& node) {
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    Component* c = node.ComponentAt(i);
    if (auto* handler = dynamic_cast<H*>(c); handler != nullptr && c->IsActiveAndEnabled())
      return handler;
  }
  return nullptr;
}

// The search includes `from` itself, and a null `from` gives nullptr, so callers can pass a missed
// hit straight in.
template <class H>
Node* HandlerNode(Node* from) {
  for (Node* node = from; node != nullptr; node = node->Parent()) {
    if (HandlerOn<H>(*node) != nullptr)
      return node;
  }
  return nullptr;
}

// Calls every live handler of the kind on the node; the components are gathered first, so a
// handler may add or destroy components.
template <class H, class Call>
void Execute(Node* node, Call call) {
  if (node == nullptr)
    return;
  std::vector<Handle<Component>> handlers;
  for (size_t i = 0; i < node->ComponentCount(); ++i) {
    Component* c = node->ComponentAt(i);
    if (dynamic_cast<H*>(c) != nullptr && c->IsActiveAndEnabled())
      handlers.emplace_back(c);
  }
  // Liveness is tested again here because an earlier handler in this loop may have disabled or
  // destroyed a later one. The cast below cannot give null: only components that passed it were
  // gathered.
  for (const Handle<Component>& h : handlers) {
    if (Component* c = h.Get(); c != nullptr && c->IsActiveAndEnabled()) {
      CallScope running(*c);
      call(*dynamic_cast<H*>(c));
    }
  }
}

// Whether the keyboard focus may visit the node: a tappable click handler or a slider.
bool IsFocusTarget(const Node& node) {
  // A click handler decides alone: when it is not tappable the node is no target, even if it also
  // has a movable key handler.
  if (const PointerClickHandler* click = HandlerOn<PointerClickHandler>(node))
    return click->IsTappable();
  const KeyMoveHandler* slider = HandlerOn<KeyMoveHandler>(node);
  return slider != nullptr && slider->IsKeyMovable();
}

// The scrolled list that holds `node`, or nullptr.
FocusScroller* ScrollerAbove(const Node& node) {
  // The search starts at the parent, so a node that is itself a scroller is not taken as lying in
  // its own list.
  Node* holder = HandlerNode<FocusScroller>(node.Parent());
  return holder != nullptr ? HandlerOn<FocusScroller>(*holder) : nullptr;
}

// The node of the focus group that holds `node`, or nullptr.
Node* GroupAbove(const Node& node) {
  return HandlerNode<FocusGroup>(node.Parent());
}

// A node counts as being under itself, and a null node is under nothing.
bool IsUnder(const Node* node, const Node& ancestor) {
  for (; node != nullptr; node = node->Parent()) {
    if (node == &ancestor)
      return true;
  }
  return false;
}

// The focus target nearest ahead of `here` in `direction`, nearness weighted by how straight
// ahead; nullptr when none lies that way.
template <class Targets>
Node* NearestAhead(const Targets& targets, const Node* current, glm::vec2 here,
                   glm::vec2 direction) {
  Node* best = nullptr;
  float bestScore = 0;
  for (const auto& [node, centre] : targets) {
    const glm::vec2 offset = centre - here;
    // Targets at right angles or behind give zero or less and are dropped. That also removes a
    // target at exactly `here`, which would make the division below zero by zero.
    const float ahead = glm::dot(direction, offset);
    if (node == current || ahead <= 0)
      continue;
    // This is the cosine of the angle divided by the distance. Going right, a target at offset
    // (200, 0) scores 200/40000 = 0.005 and one at (100, 100) scores 100/20000 = 0.005 too: the
    // diagonal one is nearer but less straight. On a tie the earlier target stays, since only a
    // higher score replaces it.
    const float score = ahead / glm::dot(offset, offset);
    if (score > bestScore) {
      bestScore = score;
      best = node;
    }
  }
  return best;
}

// The node that a tap on `from` works as a focus target: the first one up the parents with a
// click handler or a slider.
Node* FocusTargetAbove(Node* from) {
  // The climb stops at a click handler even when it is not tappable. A disabled button thus hides
  // a tappable ancestor at that point, just as it would take the tap itself.
  for (Node* node = from; node != nullptr; node = node->Parent()) {
    if (HandlerOn<PointerClickHandler>(*node) != nullptr || HandlerOn<KeyMoveHandler>(*node))
      return node;
  }
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

void EventSystem::Process() {
  for (const PointerEvent& event : Input::TakeQueued())
    HandlePointer(event);
  // Text before keys: what was typed in a frame lands before its Enter ends the editing.
  for (const std::string& text : Input::TakeQueuedText()) {
    // The edited field is asked for anew for each text, as the one before may have changed which
    // field is edited.
    if (InputField* field = InputField::Editing())
      field->Type(text);
    else if (shortcut_)
      shortcut_(text);
  }
  for (Key key : Input::TakeQueuedKeys())
    HandleKey(key);
  // Input or the scene may have disabled, hidden or covered the focused widget, so its reach is
  // checked on a new list before it gets its update; if a tap no longer arrives there, the focus
  // is dropped.
  if (Node* focused = focus_.Get()) {
    list_.Collect(world_);
    if (!Reach(*focused)) {
      SetFocus(nullptr);
    } else {
      Execute<SelectHandler>(focused, [](SelectHandler& h) { h.OnUpdateSelected(); });
    }
  }
}

Node* EventSystem::HitNode(glm::vec2 point) {
  // Collected on every call, because handlers of the previous event may have changed the scene and
  // left the pointers in the list stale.
  list_.Collect(world_);
  Graphic* graphic = list_.HitTest(point);
  return graphic != nullptr ? &graphic->GetNode() : nullptr;
}

std::optional<Rect> EventSystem::FocusRect() const {
  if (const Node* focused = focus_.Get())
    return focused->WorldRect();
  return std::nullopt;
}

void EventSystem::HandlePointer(const PointerEvent& event) {
  // Events count y down from the top, the canvas counts it up from the bottom. On a canvas 1000
  // units high, an event at y 200 lands at 800.
  const glm::vec2 at(event.position.x, kDesignCanvasSize.y - event.position.y);
  if (event.type == PointerEvent::Type::Scroll) {
    const glm::vec2 notches = event.scroll;
    Execute<ScrollHandler>(HandlerNode<ScrollHandler>(HitNode(at)),
                           [notches](ScrollHandler& h) { h.OnScroll(notches); });
    // Scrolling returns before the pointer's state is touched, so it changes neither hover nor the
    // stored position, and the next move's delta is measured from the last event that was not a
    // scroll.
    return;
  }
  Pointer& pointer = pointers_[event.pointerId];
  PointerEventData& data = pointer.data;
  data.pointerId = event.pointerId;
  // A pointer's first event has no earlier position to measure from, so its delta is zero.
  data.delta = pointer.seen ? at - data.position : glm::vec2(0.0f);
  data.position = at;
  pointer.seen = true;
  Node* hit = HitNode(at);
  switch (event.type) {
    case PointerEvent::Type::Down:
      // A second Down without an Up between them ends the old press first, so its target still
      // gets its up call and any drag its end.
      if (pointer.down)
        Release(pointer, hit);
      // A keyboard tap neither hovers nor drops the focus it came from.
      if (event.pointerId != kKeyboardPointer) {
        SetFocus(nullptr);
        UpdateHover(pointer, hit);
      }
      Press(pointer, hit);
      break;
    case PointerEvent::Type::Move:
      UpdateHover(pointer, hit);
      if (pointer.down)
        Drag(pointer);
      break;
    case PointerEvent::Type::Up:
      if (pointer.down)
        Release(pointer, hit);
      break;
    case PointerEvent::Type::Scroll:
      break;
  }
}

// Fills in the whole press state before the down handlers run, so they see complete data. Release
// and Drag later use the targets chosen here, wherever the pointer has gone since.
void EventSystem::Press(Pointer& pointer, Node* hit) {
  PointerEventData& data = pointer.data;
  data.delta = glm::vec2(0.0f);
  data.pressPosition = data.position;
  data.eligibleForClick = true;
  data.dragging = false;
  data.rawPointerPress = hit;
  Node* press = HandlerNode<PointerDownHandler>(hit);
  // With no down handler up the chain, the click handler's node takes the press; the Execute at
  // the end then finds nothing to call on it, but Release can still click it.
  if (press == nullptr)
    press = HandlerNode<PointerClickHandler>(hit);
  const double now = Time::UnscaledTime();
  const bool again = press != nullptr && pointer.lastPress.Get() == press &&
                     now - data.clickTime < kMultiClickTime;
  // clickTime moves on with each press, so the limit applies between neighbouring presses and not
  // from the first. Presses of one target at 1.0, 1.2 and 1.4 s count 1, 2, 3; at 1.0, 1.2 and 1.6
  // s they count 1, 2, 1.
  data.clickCount = again ? data.clickCount + 1 : 1;
  data.clickTime = now;
  pointer.lastPress = press;
  data.pointerPress = press;
  data.pointerDrag = HandlerNode<DragHandler>(hit);
  pointer.down = true;
  Execute<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Drag(Pointer& pointer) {
  PointerEventData& data = pointer.data;
  Node* drag = data.pointerDrag.Get();
  if (drag == nullptr)
    return;
  // The distance is taken from the press position, not from the last move, so slow movement adds
  // up. An offset of (5, 5) is about 7.1 units and stays a press; (6, 6) is about 8.5 and starts
  // the drag. Once started, the drag lasts until release even if the pointer comes back.
  if (!data.dragging && glm::length(data.position - data.pressPosition) >= kDragThreshold) {
    data.dragging = true;
    Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
    // The press target gets its up call now, and clearing the handle keeps Release from sending a
    // second one or a click. When one node takes both press and drag, the press is kept and a
    // release over it still clicks.
    if (Node* press = data.pointerPress.Get(); press != drag) {
      Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
      data.eligibleForClick = false;
      data.pointerPress = Handle<Node>();
      data.rawPointerPress = Handle<Node>();
    }
  }
  // The move that begins a drag also delivers its first OnDrag. The target is fetched again
  // because OnBeginDrag may have destroyed it.
  if (data.dragging)
    Execute<DragHandler>(data.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(data); });
}

// Handlers run in the order up, click, end of drag, and the press state is cleared only
// afterwards, so all three can still read it.
void EventSystem::Release(Pointer& pointer, Node* hit) {
  PointerEventData& data = pointer.data;
  pointer.down = false;
  Node* press = data.pointerPress.Get();
  Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
  // The click handler's node must be the very node that took the press. If a child took it with a
  // down handler and only the parent handles clicks, no click follows.
  if (press != nullptr && press == HandlerNode<PointerClickHandler>(hit) && data.eligibleForClick) {
    Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (data.dragging) {
    Execute<EndDragHandler>(data.pointerDrag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
  }
  data.pointerPress = Handle<Node>();
  data.rawPointerPress = Handle<Node>();
  data.pointerDrag = Handle<Node>();
  data.eligibleForClick = false;
  data.dragging = false;
}

void EventSystem::UpdateHover(Pointer& pointer, Node* hit) {
  PointerEventData& data = pointer.data;
  Node* old = data.pointerEnter.Get();
  if (old == hit)
    return;
  // Ancestors shared by the old and new hit get no calls. Moving from C in A/B/C to D in A/D exits
  // C, then B, and enters D, while A stays hovered. A null hit exits the whole old chain.
  std::set<const Node*> newChain;
  for (const Node* n = hit; n != nullptr; n = n->Parent())
    newChain.insert(n);
  const Node* common = nullptr;
  std::vector<Handle<Node>> exits;
  for (Node* n = old; n != nullptr; n = n->Parent()) {
    if (newChain.count(n) != 0) {
      common = n;
      break;
    }
    exits.emplace_back(n);
  }
  std::vector<Handle<Node>> enters;
  for (Node* n = hit; n != nullptr && n != common; n = n->Parent())
    enters.emplace_back(n);
  // Both chains are stored as handles and the new hit is recorded before any handler runs, since a
  // handler may destroy nodes that are still waiting for their call.
  data.pointerEnter = hit;
  for (const Handle<Node>& n : exits)
    Execute<PointerExitHandler>(n.Get(), [&](PointerExitHandler& h) { h.OnPointerExit(data); });
  for (const Handle<Node>& n : enters)
    Execute<PointerEnterHandler>(n.Get(), [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::HandleKey(Key key) {
  // Tested before the edited field takes the keys, so fullscreen can be switched while typing.
  if (key == Key::Fullscreen) {
    if (App* app = App::Current())
      app->SetFullscreen(!app->Fullscreen());
    return;
  }
  if (InputField* field = InputField::Editing()) {
    if (key == Key::Backspace)
      field->Backspace();
    if (key == Key::Enter || key == Key::Escape)
      field->EndEdit();
    // Keys the field has no use for, such as arrows and Tab, are swallowed here so that the focus
    // does not move during editing.
    return;
  }
  switch (key) {
    case Key::Left:
      Sideways(-1);
      break;
    case Key::Right:
      Sideways(1);
      break;
    case Key::Up:
      MoveFocus({0, 1});
      break;
    case Key::Down:
      MoveFocus({0, -1});
      break;
    case Key::Tab:
      CycleFocus(1);
      break;
    case Key::BackTab:
      CycleFocus(-1);
      break;
    case Key::Enter:
    case Key::Space:
      // A focused widget keeps Enter and Space to itself: on a slider without a click handler they
      // do nothing, and they do not go on to the window's submit handler.
      if (Node* focused = focus_.Get()) {
        list_.Collect(world_);
        const PointerClickHandler* click = HandlerOn<PointerClickHandler>(*focused);
        if (click != nullptr && click->IsTappable() && Reach(*focused))
          Tap(focused->WorldRect().Center());
      } else if (Node* submit =
                     key == Key::Enter ? HandlerNode<SubmitHandler>(FrontWindow()) : nullptr) {
        Execute<SubmitHandler>(submit, [](SubmitHandler& h) { h.OnSubmit(); });
      } else {
        // A press that cannot yet know what it would tap shows where the focus is first.
        CycleFocus(1);
      }
      break;
    case Key::Escape:
      Execute<CancelHandler>(HandlerNode<CancelHandler>(FrontWindow()),
                             [](CancelHandler& h) { h.OnCancel(); });
      break;
    case Key::Backspace:
    case Key::Fullscreen:
      break;
  }
}

// Needs list_ to be current. The front-most graphic at the centre must lead up to this very node:
// a label on a button leads to the button, while a panel covering it leads elsewhere. Callers test
// whether there is a value, as index 0 is a valid result.
std::optional<int> EventSystem::Reach(Node& node) {
  if (!node.ActiveInHierarchy() || !IsFocusTarget(node))
    return std::nullopt;
  const glm::vec2 centre = node.WorldRect().Center();
  const std::vector<DrawItem>& items = list_.Items();
  const Graphic* hit = list_.HitTest(centre);
  if (hit == nullptr || FocusTargetAbove(&hit->GetNode()) != &node)
    return std::nullopt;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].graphic == hit)
      return static_cast<int>(i);
  }
  return std::nullopt;
}

std::vector<EventSystem::Candidate> EventSystem::Candidates() {
  list_.Collect(world_);
  std::vector<Candidate> candidates;
  std::set<const Node*> seen;
  for (const DrawItem& item : list_.Items()) {
    if (!item.hittable || !item.graphic->RaycastTarget())
      continue;
    Node* node = FocusTargetAbove(&item.graphic->GetNode());
    // A button with an image and a label appears in the list twice but is tested once; Reach
    // depends on the node alone, so a repeat would give the same answer.
    if (node == nullptr || !seen.insert(node).second)
      continue;
    if (const std::optional<int> index = Reach(*node))
      candidates.push_back({node, node->WorldRect().Center(), *index});
  }
  return candidates;
}

void EventSystem::MoveFocus(glm::vec2 direction) {
  const std::vector<Candidate> candidates = Candidates();
  Node* current = focus_.Get();
  const auto here = std::find_if(candidates.begin(), candidates.end(),
                                 [&](const Candidate& c) { return c.node == current; });
  // With no focus, or one that a tap cannot reach, there is no starting point, so any arrow acts
  // like Tab and only places the focus.
  if (here == candidates.end()) {
    CycleFocus(1);
    return;
  }
  if (MoveInList(*current, direction))
    return;
  const Node* group = GroupAbove(*current);
  std::vector<std::pair<Node*, glm::vec2>> targets;
  for (const Candidate& c : candidates) {
    // Inside a focus group the targets outside it are left out, so an arrow at the group's edge
    // leaves the focus where it is; Tab is the way out.
    if (group == nullptr || IsUnder(c.node, *group))
      targets.emplace_back(c.node, c.centre);
  }
  if (Node* best = NearestAhead(targets, current, here->centre, direction))
    SetFocus(best);
}

bool EventSystem::MoveInList(Node& from, glm::vec2 direction) {
  FocusScroller* scroller = ScrollerAbove(from);
  Node* content = scroller != nullptr ? scroller->ScrolledContent() : nullptr;
  if (content == nullptr)
    return false;
  std::vector<std::pair<Node*, glm::vec2>> targets;
  // Walks the content's nodes instead of using Candidates, because rows scrolled out of view fail
  // the hit test there. Inactive subtrees are skipped whole; a node that is no target still has
  // its children searched.
  const std::function<void(Node&)> gather = [&](Node& node) {
    if (!node.ActiveInHierarchy())
      return;
    if (IsFocusTarget(node))
      targets.emplace_back(&node, node.WorldRect().Center());
    for (size_t i = 0; i < node.ChildCount(); ++i)
      gather(*node.Child(i));
  };
  gather(*content);
  Node* next = NearestAhead(targets, &from, from.WorldRect().Center(), direction);
  if (next == nullptr)
    return false;
  scroller->Reveal(*next);
  // Reveal may have moved the rows, so the list must be collected again before Reach can judge the
  // row at its new place.
  list_.Collect(world_);
  if (!Reach(*next))
    return false;
  SetFocus(next);
  return true;
}

void EventSystem::CycleFocus(int step) {
  std::vector<Candidate> candidates = Candidates();
  if (candidates.empty())
    return;
  // Larger y comes first because y points up. Targets at equal positions keep their draw order.
  std::stable_sort(
      candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.centre.y != b.centre.y ? a.centre.y > b.centre.y : a.centre.x < b.centre.x;
      });
  const auto isCandidate = [&](const Node* node) {
    return node != nullptr && std::any_of(candidates.begin(), candidates.end(),
                                          [node](const Candidate& c) { return c.node == node; });
  };
  Node* focused = focus_.Get();
  // A focus that can no longer be reached counts as none: the preferred widget is tried first, and
  // otherwise the cycle starts from an end.
  if (!isCandidate(focused)) {
    if (Node* preferred = firstFocus_.Get(); isCandidate(preferred)) {
      SetFocus(preferred);
      return;
    }
    focused = nullptr;
  }
  // A focus group is one stop, at its first target in reading order.
  struct Stop {
    Node* target = nullptr;
    Node* group = nullptr;
  };
  std::vector<Stop> stops;
  int here = -1;
  for (const Candidate& c : candidates) {
    Node* group = GroupAbove(*c.node);
    // Targets without a group never match an earlier stop, so each becomes a stop of its own.
    const auto same = std::find_if(stops.begin(), stops.end(), [group](const Stop& stop) {
      return group != nullptr && stop.group == group;
    });
    // When no stop matched, this equals the old size of `stops`, which is the index the push below
    // gives the new one.
    const int index = static_cast<int>(same - stops.begin());
    if (same == stops.end())
      stops.push_back({c.node, group});
    if (c.node == focused)
      here = index;
  }
  const int count = static_cast<int>(stops.size());
  // Adding count before the second remainder keeps the result from going negative. With 3 stops,
  // stepping back from 0 gives (-1 % 3 + 3) % 3 = 2, the last one. Without a current stop, a
  // forward step starts at 0 and a backward one at the end.
  const int next = here < 0 ? (step > 0 ? 0 : count - 1) : ((here + step) % count + count) % count;
  const Stop& stop = stops[static_cast<size_t>(next)];
  Node* entry = nullptr;
  if (stop.group != nullptr) {
    if (FocusGroup* group = HandlerOn<FocusGroup>(*stop.group))
      entry = group->EntryTarget();
  }
  // The group's own choice of entry is taken only if it can be reached now and lies in the group.
  // isCandidate refuses null, so stop.group is dereferenced only when it was set.
  SetFocus(isCandidate(entry) && IsUnder(entry, *stop.group) ? entry : stop.target);
}

void EventSystem::Sideways(int step) {
  if (Node* focused = focus_.Get()) {
    list_.Collect(world_);
    const KeyMoveHandler* slider = HandlerOn<KeyMoveHandler>(*focused);
    if (slider != nullptr && slider->IsKeyMovable() && Reach(*focused)) {
      Execute<KeyMoveHandler>(focused, [step](KeyMoveHandler& h) { h.OnKeyMove(step); });
      // A reachable slider uses up the key whatever its handler does with it, so Left and Right do
      // not carry the focus off it.
      return;
    }
  }
  MoveFocus({static_cast<float>(step), 0});
}

Node* EventSystem::FrontWindow() {
  list_.Collect(world_);
  const std::vector<DrawItem>& items = list_.Items();
  // Walks back from the last item drawn, which is the front-most. Graphics that take no taps are
  // passed over, so a decoration on top does not hide the window behind it.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->hittable && it->graphic->RaycastTarget())
      return it->groupRoot;
  }
  return nullptr;
}

bool EventSystem::Focus(Node* node) {
  list_.Collect(world_);
  if (node == nullptr || !Reach(*node))
    return false;
  SetFocus(node);
  return true;
}

void EventSystem::SetFocus(Node* node) {
  Node* old = focus_.Get();
  if (old == node)
    return;
  // The new focus is stored before any handler runs, so OnDeselect and OnSelect already see it
  // through FocusedNode.
  focus_ = node;
  if (FocusScroller* scroller = node != nullptr ? ScrollerAbove(*node) : nullptr)
    scroller->Reveal(*node);
  Execute<SelectHandler>(old, [](SelectHandler& h) { h.OnDeselect(); });
  Execute<SelectHandler>(node, [](SelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Tap(glm::vec2 canvasPoint) {
  // Turned back to a y-down position because HandlePointer flips it again. The two events are
  // hit-tested separately, so a down handler that changes the scene can alter what the release
  // lands on.
  const glm::vec2 topLeft(canvasPoint.x, kDesignCanvasSize.y - canvasPoint.y);
  HandlePointer({PointerEvent::Type::Down, topLeft, kKeyboardPointer});
  HandlePointer({PointerEvent::Type::Up, topLeft, kKeyboardPointer});
}

}  // namespace engine
