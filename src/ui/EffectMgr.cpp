/*
 * Plays two kinds of effects under a node. Particle effects come from the pool: PlayEffect sorts
 * and starts them, and a delayed RecycleWhenDone hands them back. playOf_ ties a node in use to
 * the number of its latest play, which tells a late timer that the node has since been stopped or
 * reused. Animated effects stay as children of their parent and are switched off and on instead.
 */
#include "ui/EffectMgr.h"

#include <algorithm>
#include <vector>

#include "core/DelayMgr.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "res/PoolMgr.h"
#include "res/ResourceMgr.h"
#include "ui/UIBase.h"

namespace {

std::vector<engine::ParticleSystem*> SystemsUnder(const engine::Node& node, bool includeInactive) {
  std::vector<engine::ParticleSystem*> systems;
  node.GetComponentsInChildren(systems, includeInactive);
  return systems;
}

// The draw order one above what holds `go`: its window, else its nearest canvas.
int OrderAbove(const engine::Node& go) {
  // Two separate walks, so a window further up wins over a nearer canvas; with neither, the order
  // is 1.
  for (const engine::Node* at = go.Parent(); at != nullptr; at = at->Parent()) {
    if (const UIBase* window = at->GetComponent<UIBase>())
      return window->layer + 1;
  }
  for (const engine::Node* at = go.Parent(); at != nullptr; at = at->Parent()) {
    if (const engine::Canvas* canvas = at->GetComponent<engine::Canvas>())
      return canvas->SortOrder() + 1;
  }
  return 1;
}

}  // namespace

engine::Node* EffectMgr::PlayEffect(const std::string& name, engine::Node* parent, int order,
                                    bool recycle) {
  engine::Node* node = parent != nullptr ? PoolMgr::Instance().Spawn(name, *parent, true)
                                         : PoolMgr::Instance().Spawn(name);
  if (node == nullptr)
    return nullptr;
  node->SetName(name);
  // Spawning comes first because order -1 is worked out from the node's ancestors.
  SetEffectOrder(*node, order);
  Play(*node);
  const uint64_t play = nextPlay_++;
  playOf_[node] = play;
  if (!recycle)
    return node;
  auto info = effNameInfoDict.find(name);
  if (info == effNameInfoDict.end()) {
    // Systems of 2 s with 0.5 s delay and 1 s with 2 s delay give 3 s. The result is stored by
    // name and not measured again.
    float maxTime = 0;
    for (const engine::ParticleSystem* system : SystemsUnder(*node, false))
      maxTime = std::max(maxTime, system->duration + system->startDelay);
    info = effNameInfoDict.emplace(name, EffectInfo{node, maxTime}).first;
  }
  engine::Handle<engine::Node> handle(node);
  DelayMgr::Instance().DelayCallFunc(info->second.maxTime,
                                     [this, handle, play] { RecycleWhenDone(handle, play); });
  return node;
}

// Returns the node only if it still exists and play is its latest; a timer from an earlier play
// must not take the node away from the current one. While particles live, it posts itself again
// with the same number.
void EffectMgr::RecycleWhenDone(engine::Handle<engine::Node> handle, uint64_t play) {
  engine::Node* node = handle.Get();
  const auto latest = node != nullptr ? playOf_.find(node) : playOf_.end();
  if (latest == playOf_.end() || latest->second != play)
    return;
  // Particles emitted near the end still fly; a looping system never runs out and goes now.
  const std::vector<engine::ParticleSystem*> systems = SystemsUnder(*node, false);
  const bool looping = std::any_of(systems.begin(), systems.end(),
                                   [](const engine::ParticleSystem* s) { return s->looping; });
  const bool alive = std::any_of(systems.begin(), systems.end(),
                                 [](const engine::ParticleSystem* s) { return s->IsAlive(); });
  if (alive && !looping) {
    DelayMgr::Instance().PostCallFunc(0, [this, handle, play] { RecycleWhenDone(handle, play); });
    return;
  }
  StopEffect(*node);
}

void EffectMgr::StopEffect(engine::Node& tran) {
  // With the entry gone, a recycle timer still pending finds no match and does not return the node
  // a second time.
  playOf_.erase(&tran);
  PoolMgr::Instance().UnSpawn(tran);
}

void EffectMgr::SetEffectOrder(engine::Node& go, int _order) {
  const int order = _order == -1 ? OrderAbove(go) : _order;
  // Inactive systems are sorted too, so one switched on later already has the right order.
  for (engine::ParticleSystem* system : SystemsUnder(go, true))
    system->SetSortingOrder(order);
}

void EffectMgr::Play(engine::Node& go) {
  // Stopping first makes a reused node's systems begin from a stopped state.
  for (engine::ParticleSystem* system : SystemsUnder(go, false)) {
    system->Stop();
    system->Play();
  }
}

void EffectMgr::PlayAnimEff(const std::string& name, engine::Node& parent) {
  engine::Node* effect = nullptr;
  for (size_t i = 0; i < parent.ChildCount() && effect == nullptr; ++i) {
    if (parent.Child(i)->Name() == name)
      effect = parent.Child(i);
  }
  if (effect == nullptr) {
    effect = ResourceMgr::Instance().CreateGameObject(name, true, &parent);
    if (effect == nullptr)
      return;
    effect->ResetLocalPlacement();
    // The search above goes by this name, so the next play finds this child instead of making
    // another.
    effect->SetName(name);
  }
  PlayAnim(*effect);
}

void EffectMgr::StopAnimEff(std::string_view name, engine::Node& parent) {
  for (size_t i = 0; i < parent.ChildCount(); ++i) {
    if (parent.Child(i)->Name() == name) {
      // Switched off, not destroyed, so that PlayAnimEff can find and restart it.
      parent.Child(i)->SetActive(false);
      return;
    }
  }
}

void EffectMgr::PlayAnim(engine::Node& effTran) {
  // Inactive animators count as well, since StopAnimEff leaves the effect switched off.
  if (effTran.GetComponentInChildren<engine::Animator>(true) == nullptr)
    return;
  effTran.SetActive(false);
  effTran.SetActive(true);
}

float EffectMgr::ParticleSystemLength(const engine::Node& transform) {
  float length = 0;
  for (const engine::ParticleSystem* system : SystemsUnder(transform, false)) {
    // Skipped before the looping test, so a looping system that emits nothing does not turn the
    // result into -1.
    if (!system->emissionEnabled)
      continue;
    if (system->looping)
      return -1;
    // With delay 0.5, duration 3 and lifetime 2, a rate of 0 gives 2.5 s, as the duration plays no
    // part, and a positive rate gives 3.5 s.
    const float own = system->rateOverTime <= 0
                          ? system->startDelay + system->startLifetime
                          : system->startDelay + std::max(system->duration, system->startLifetime);
    length = std::max(length, own);
  }
  return length;
}
