/*
 * Answers questions about component kinds by name. Lookups read a map that is filled once from the
 * engine's registry, while IsParent asks the registry directly.
 */
#include "util/node/Reflect.h"

#include "engine/log/Log.h"
#include "engine/template/ComponentRegistry.h"

std::map<std::string, std::string, std::less<>> Reflect::nameTypeDict;

namespace {

bool g_initialised = false;

}  // namespace

void Reflect::Init() {
  if (g_initialised)
    return;
  g_initialised = true;
  for (const std::string& name : engine::ComponentRegistry::Instance().Names()) {
    // A kind maps to its own name, so a successful lookup returns the name it was given.
    nameTypeDict.emplace(name, name);
  }
}

std::optional<std::string> Reflect::GetComponentTypeByString(std::string_view componentStr) {
  // Filling on demand means callers need not call Init first.
  Init();
  if (auto it = nameTypeDict.find(componentStr); it != nameTypeDict.end())
    return it->second;
  engine::Log::Error("找不到对应的组件 == " + std::string(componentStr));
  return std::nullopt;
}

bool Reflect::IsParent(std::string_view test, std::string_view parent) {
  const engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
  if (test == parent || !registry.Has(test) || !registry.Has(parent))
    return false;
  // IsKindOf takes an instance, so a temporary component is created, which runs its constructor,
  // and is destroyed on return.
  const std::unique_ptr<engine::Component> prototype = registry.Create(test);
  return registry.IsKindOf(*prototype, parent);
}
