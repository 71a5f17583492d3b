/*
 * Turns the JSON templates of particle systems and animators into component settings. Plain values
 * are bound straight to members, while the rest go through setter functions that return an error
 * text, empty on success. States and transitions are parsed entry by entry, and each level puts
 * its own place in front of an error from below. An animator's fields may name states that are not
 * read yet, so its setters store the names and leave the cross-check to a callback that runs
 * later.
 */
#include "engine/effects/EffectComponents.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/effects/Animator.h"
#include "engine/effects/JsonFields.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/StateBehaviour.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/EngineComponents.h"

namespace engine {
namespace {

using nlohmann::json;

std::string SetSprite(ParticleSystem& system, const json& value, TemplateContext& /*context*/) {
  std::shared_ptr<const Sprite> sprite;
  std::string error = ReadSpriteField(value, sprite);
  if (error.empty())
    system.SetSprite(std::move(sprite));
  return error;
}

std::string SetSortingOrder(ParticleSystem& system, const json& value, TemplateContext& context) {
  int order = 0;
  std::string error = ReadFieldValue(value, order, context);
  // On a bad value the setter is not reached, so the node gets no canvas from it.
  if (error.empty())
    system.SetSortingOrder(order);
  return error;
}

// Cross-references between states are checked once the whole animator is read.
void DeferValidation(Animator& animator, TemplateContext& context) {
  // The callback holds a reference, so the animator must still exist when it runs. Each of the
  // three animator setters queues one, so a template that gives only some of the fields is checked
  // too.
  context.Defer([&animator] {
    std::string error = animator.Validate();
    return error.empty() ? error : "Animator: " + error;
  });
}

// A missing key counts as success and leaves `out` untouched, so a caller that requires the text
// must also test it for empty. The presence check comes first because indexing a const json object
// with a missing key is undefined.
std::string ReadOptionalText(const json& doc, const char* key, std::string& out) {
  if (!doc.contains(key))
    return {};
  if (!doc[key].is_string())
    return std::string("\"") + key + "\" expects a text";
  out = doc[key].get<std::string>();
  return {};
}

std::string ReadState(Animator& animator, const json& doc) {
  // This also proves that `doc` is an object, which the value() call further down needs: it throws
  // on other types.
  if (std::string error = CheckKeys(doc, {"name", "clip", "next", "behaviours"}); !error.empty())
    return error;
  std::string name;
  if (std::string error = ReadOptionalText(doc, "name", name); !error.empty() || name.empty())
    return "a state needs a \"name\"";
  // Only states added so far are seen, so the second of two equal names is the one refused.
  if (animator.FindState(name) != nullptr)
    return "two states are named \"" + name + "\"";
  AnimationClip clip;
  if (doc.contains("clip")) {
    if (std::string error = AnimationClip::FromJson(doc["clip"], clip); !error.empty())
      return "state \"" + name + "\": clip: " + error;
  }
  std::string next;
  if (std::string error = ReadOptionalText(doc, "next", next); !error.empty())
    return "state \"" + name + "\": " + error;
  // A missing key reads as an empty list, which gives a state without behaviours.
  const json behaviours = doc.value("behaviours", json::array());
  if (!behaviours.is_array())
    return "state \"" + name + "\": \"behaviours\" expects a list";
  // Added only once name, clip and next have been read, so an error in those adds no state. `name`
  // is not moved, because the message below still uses it.
  Animator::State& state = animator.AddState(name, std::move(clip), std::move(next));
  for (const json& entry : behaviours) {
    std::string error;
    std::unique_ptr<StateBehaviour> behaviour = StateBehaviourKinds::Create(entry, error);
    if (!behaviour)
      return "state \"" + name + "\": " + error;
    state.behaviours.push_back(std::move(behaviour));
  }
  return {};
}

std::string SetStates(Animator& animator, const json& value, TemplateContext& context) {
  if (!value.is_array())
    return "expects a list of states";
  // Positions count from 0: a bad clip in the third state, named "Run", is reported as state 2:
  // state "Run": clip: and then the clip's own text.
  for (size_t i = 0; i < value.size(); ++i) {
    if (std::string error = ReadState(animator, value[i]); !error.empty())
      return "state " + std::to_string(i) + ": " + error;
  }
  DeferValidation(animator, context);
  return {};
}

std::string SetTransitions(Animator& animator, const json& value, TemplateContext& context) {
  if (!value.is_array())
    return "expects a list of transitions";
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string where = "transition " + std::to_string(i) + ": ";
    const json& doc = value[i];
    if (std::string error = CheckKeys(doc, {"from", "to", "trigger"}); !error.empty())
      return where + error;
    Animator::Transition transition;
    for (auto [key, out] : {std::pair{"from", &transition.from}, std::pair{"to", &transition.to},
                            std::pair{"trigger", &transition.trigger}}) {
      if (std::string error = ReadOptionalText(doc, key, *out); !error.empty())
        return where + error;
    }
    // "from" may be left out: {"to": "Run", "trigger": "go"} is accepted with an empty `from`.
    if (transition.to.empty() || transition.trigger.empty())
      return where + "needs \"to\" and \"trigger\"";
    animator.AddTransition(std::move(transition));
  }
  DeferValidation(animator, context);
  return {};
}

std::string SetDefaultState(Animator& animator, const json& value, TemplateContext& context) {
  std::string name;
  std::string error = ReadFieldValue(value, name, context);
  if (!error.empty())
    return error;
  // The name is stored unchecked here, as the states may not have been read yet.
  animator.SetDefaultState(std::move(name));
  DeferValidation(animator, context);
  return {};
}

}  // namespace

void RegisterEffectComponents() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Register<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("startDelay", &ParticleSystem::startDelay)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endTint", &ParticleSystem::endTint)
      .Field("endSizeScale", &ParticleSystem::endSizeScale)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("angle", &ParticleSystem::angle)
      .Field("spread", &ParticleSystem::spread)
      .Field("shapeSize", &ParticleSystem::shapeSize)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("playOnEnable", &ParticleSystem::playOnEnable)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Field("sprite", SetSprite)
      .Field("sortingOrder", SetSortingOrder);
  registry.Register<Animator>("Animator")
      .Field("speed", &Animator::speed)
      .Field("defaultState", SetDefaultState)
      .Field("states", SetStates)
      .Field("transitions", SetTransitions);
}

}  // namespace engine
