/*
 * Keeps a table of factories by kind name in the running app's context and builds state behaviours
 * from JSON template objects with it. Registering, testing and creating all reach the table
 * through one accessor that asks for the running context on each call, so the table they see
 * depends on the app running at that moment.
 */
#include "engine/effects/StateBehaviour.h"

#include <map>

#include "engine/app/Context.h"

namespace engine {

// The running app's state behaviour kinds, as a part of its context.
struct StateBehaviourKindTable {
  std::map<std::string, StateBehaviourKinds::Factory, std::less<>> factories;
};

namespace {

std::map<std::string, StateBehaviourKinds::Factory, std::less<>>& Factories() {
  Context& context = Context::Running();
  return context.MakeSetup(context.stateBehaviours).factories;
}

}  // namespace

void StateBehaviourKinds::Register(std::string kind, Factory factory) {
  Factories()[std::move(kind)] = std::move(factory);
}

bool StateBehaviourKinds::Has(std::string_view kind) {
  return Factories().find(kind) != Factories().end();
}

std::unique_ptr<StateBehaviour> StateBehaviourKinds::Create(const nlohmann::json& doc,
                                                            std::string& error) {
  auto kind = doc.is_object() ? doc.find("kind") : doc.end();
  if (!doc.is_object() || kind == doc.end() || !kind->is_string()) {
    error = "a state behaviour has no \"kind\"";
    return nullptr;
  }
  auto factory = Factories().find(kind->get<std::string>());
  if (factory == Factories().end()) {
    error = "unknown state behaviour kind \"" + kind->get<std::string>() + "\"";
    return nullptr;
  }
  std::unique_ptr<StateBehaviour> behaviour = factory->second(doc, error);
  // Callers pass `error` in empty: the text decides before the pointer does, so a behaviour
  // returned together with an error is dropped.
  if (!error.empty())
    return nullptr;
  if (!behaviour)
    error = "state behaviour \"" + kind->get<std::string>() + "\" was not made";
  return behaviour;
}

}  // namespace engine
