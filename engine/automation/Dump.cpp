/*
 * Turns the live scene tree into ordered JSON. DumpWorld builds a root entry that stands for the
 * world itself and passes each root node to DumpNode, which recurses depth first and merges what a
 * node's components describe into one object. Optional keys are written only when some component
 * supplied the fact, so a reader must expect them to be absent, not null. The focused node is
 * looked up once and handed down the recursion as a pointer to compare with.
 */
#include "engine/automation/Dump.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;

// Two decimals keep dumps readable and stable against float noise.
double Round(float v) {
  return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

// Node rectangles have their origin at the bottom left, the dump at the top left, so the top edge
// is measured down from the canvas height: with a height of 1000, y 100 and h 50 give 850.
json RectOf(const Rect& r) {
  const float top = kDesignCanvasSize.y - (r.y + r.h);
  return json::array({Round(r.x), Round(top), Round(r.w), Round(r.h)});
}

json DumpNode(const Node& node, const Node* focused) {
  json out;
  out["name"] = node.Name();
  out["active"] = node.ActiveSelf();
  out["visible"] = node.ActiveInHierarchy();
  out["rect"] = RectOf(node.WorldRect());
  json kinds = json::array();
  ComponentFacts facts;
  json sounds = json::array();
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    const Component* c = node.ComponentAt(i);
    kinds.push_back(std::string(c->KindName()));
    ComponentFacts own;
    c->Describe(own);
    // For each of these facts the first component that reports it wins, in component order. Sounds
    // are gathered from all components instead.
    if (!facts.text)
      facts.text = own.text;
    if (!facts.sprite)
      facts.sprite = own.sprite;
    if (!facts.fill)
      facts.fill = own.fill;
    if (!facts.interactable)
      facts.interactable = own.interactable;
    if (!facts.alpha)
      facts.alpha = own.alpha;
    if (!facts.input)
      facts.input = own.input;
    if (!facts.on)
      facts.on = own.on;
    if (own.sound)
      sounds.push_back(*own.sound);
  }
  out["components"] = std::move(kinds);
  if (facts.text)
    out["text"] = *facts.text;
  if (facts.sprite)
    out["sprite"] = *facts.sprite;
  if (facts.fill)
    out["fill"] = Round(*facts.fill);
  if (facts.interactable)
    out["interactable"] = *facts.interactable;
  if (facts.alpha)
    out["alpha"] = Round(*facts.alpha);
  if (facts.input)
    out["input"] = *facts.input;
  if (facts.on)
    out["on"] = *facts.on;
  if (!sounds.empty())
    out["sounds"] = std::move(sounds);
  if (&node == focused)
    out["focused"] = true;
  json children = json::array();
  for (size_t i = 0; i < node.ChildCount(); ++i)
    children.push_back(DumpNode(*node.Child(i), focused));
  out["children"] = std::move(children);
  return out;
}

}  // namespace

json DumpWorld(const World& world) {
  json root;
  root["name"] = "World";
  root["active"] = true;
  root["visible"] = true;
  root["rect"] = json::array({0, 0, kDesignCanvasSize.x, kDesignCanvasSize.y});
  root["components"] = json::array();
  const Node* focused = Ui::Current() != nullptr ? Ui::Current()->Events().FocusedNode() : nullptr;
  json children = json::array();
  for (size_t i = 0; i < world.RootCount(); ++i)
    children.push_back(DumpNode(*world.Root(i), focused));
  root["children"] = std::move(children);
  // Time keeps four decimals, so one step of 1/60 s shows as 0.0167 and not as 0.02.
  return {{"frame", Time::FrameCount()},
          {"time", std::round(Time::TimeSinceStart() * 1e4) / 1e4},
          {"root", std::move(root)}};
}

}  // namespace engine
