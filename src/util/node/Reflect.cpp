#include "util/node/Reflect.h"

#include "engine/log/Log.h"
#include "engine/template/ComponentRegistry.h"

std::optional<std::string> Reflect::GetComponentTypeByString(std::string_view componentStr) {
  if (engine::ComponentRegistry::Instance().Has(componentStr))
    return std::string(componentStr);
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
