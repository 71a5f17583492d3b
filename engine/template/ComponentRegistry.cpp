/*
 * Looks component kinds up by name to create components, test their kind and set their fields. An
 * unknown name gives nullptr, false or an error text and logs nothing here, so the caller can add
 * the node and template to the message.
 */
#include "engine/template/ComponentRegistry.h"

#include "engine/app/Context.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
  Context& context = Context::Running();
  return context.MakeSetup(context.components);
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries_)
    names.push_back(name);
  return names;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  auto it = entries_.find(name);
  if (it == entries_.end())
    return nullptr;
  return it->second.factory();
}

bool ComponentRegistry::IsKindOf(const Component& component, std::string_view kind) const {
  auto it = entries_.find(kind);
  return it != entries_.end() && it->second.isKind(component);
}

// `component` must really be of `kind`: the setters cast to the registered type without a check.
// The template builder passes the same kind name it created the component with.
std::string ComponentRegistry::SetField(std::string_view kind, Component& component,
                                        std::string_view field, const nlohmann::json& value,
                                        TemplateContext& context) const {
  auto it = entries_.find(kind);
  if (it == entries_.end())
    return "unknown component kind";
  auto setter = it->second.setters.find(field);
  if (setter == it->second.setters.end())
    return "unknown field";
  return setter->second(component, value, context);
}

}  // namespace engine
