#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/object/Node.h"
#include "engine/object/Object.h"

// What EffectMgr recorded of an effect name on its first recycled play.
struct EffectInfo {
  engine::Handle<engine::Node> effectTran;
  float maxTime = 0;
};

// Visual effects under a given node: particle effects taken from the object pool, drawn just
// above the window that holds them and returned to the pool once their particles have run out;
// and animated effects, made once per parent and restarted on each play.
class EffectMgr : public Singleton<EffectMgr> {
 public:
  // Its place in the game.
  static constexpr engine::Part<EffectMgr> Game::*kInGame = &Game::effects;

  // Plays the particle effect `name` under `parent` (left where the pool puts it when null).
  // `order` -1 draws it one above the window (or canvas) that holds it. With `recycle` the node
  // goes back to the pool by itself after the effect's lifetime (the longest duration + start
  // delay of its systems, measured on the name's first play), or later while particles still
  // live; without, the caller returns it with StopEffect. Nullptr for an unknown template.
  engine::Node* PlayEffect(const std::string& name, engine::Node* parent, int order = -1,
                           bool recycle = true);
  void StopEffect(engine::Node& tran);
  // Sorts every particle system under `go`, inactive ones included, at `_order`.
  void SetEffectOrder(engine::Node& go, int _order);

  // Restarts `parent`'s child named `name`, or makes it from the template of that name first.
  void PlayAnimEff(const std::string& name, engine::Node& parent);
  void StopAnimEff(std::string_view name, engine::Node& parent);

  // Estimated running time of the particle systems under `transform`: -1 when one loops.
  static float ParticleSystemLength(const engine::Node& transform);

  std::map<std::string, EffectInfo, std::less<>> effNameInfoDict;

 private:
  void Play(engine::Node& go);
  void PlayAnim(engine::Node& effTran);
  void RecycleWhenDone(engine::Handle<engine::Node> node, uint64_t play);

  // The latest play of each effect node out of the pool, so a stale return is ignored.
  std::map<const engine::Node*, uint64_t> playOf_;
  uint64_t nextPlay_ = 1;
};
