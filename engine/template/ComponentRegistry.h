#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/KindNames.h"
#include "engine/object/Node.h"
#include "engine/template/FieldValue.h"

namespace engine {

// Component kinds by name: a factory and the setters of the fields a template may give.
// Scenes and templates create components through it, and the game looks kinds up by name.
class ComponentRegistry {
 private:
  struct Entry;

 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  // Sets one field from its JSON value; returns an error text, empty on success.
  using Setter = std::function<std::string(Component&, const nlohmann::json&, TemplateContext&)>;

  template <class T>
  class Kind {
   public:
    Kind(ComponentRegistry& registry, ComponentRegistry::Entry& entry)
        : registry_(registry), entry_(entry) {}

    // A field read straight into a member: numbers, bools, text, vectors, enums, colours,
    // lists of those, and node or component references by child path.
    template <class F>
    Kind& Field(std::string name, F T::*member) {
      entry_.setters[std::move(name)] = [member](Component& c, const nlohmann::json& value,
                                                 TemplateContext& context) {
        return ReadFieldValue(value, static_cast<T&>(c).*member, context);
      };
      return *this;
    }
    // A field with a setter of its own.
    Kind& Field(std::string name,
                std::function<std::string(T&, const nlohmann::json&, TemplateContext&)> set) {
      entry_.setters[std::move(name)] = [set = std::move(set)](Component& c,
                                                               const nlohmann::json& value,
                                                               TemplateContext& context) {
        return set(static_cast<T&>(c), value, context);
      };
      return *this;
    }

    // Every field of the registered kind `baseName` that T derives from (register it first).
    template <class Base>
    Kind& FieldsOf(std::string_view baseName) {
      static_assert(std::is_base_of_v<Base, T>);
      const auto base = registry_.entries_.find(baseName);
      if (base != registry_.entries_.end()) {
        for (const auto& [name, setter] : base->second.setters)
          entry_.setters.try_emplace(name, setter);
      }
      return *this;
    }

   private:
    ComponentRegistry& registry_;
    ComponentRegistry::Entry& entry_;
  };

  // The current context's registry; an app starts with a copy of the one it is made from.
  static ComponentRegistry& Instance();

  template <class T>
  Kind<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    KindNames::Set(typeid(T), name);
    Entry& entry = entries_[name];
    entry.factory = [] { return std::make_unique<T>(); };
    entry.isKind = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    entry.setters.clear();
    return Kind<T>(*this, entry);
  }

  bool Has(std::string_view name) const { return entries_.find(name) != entries_.end(); }
  std::vector<std::string> Names() const;
  // A new component of the kind, or nullptr for an unknown kind.
  std::unique_ptr<Component> Create(std::string_view name) const;
  // Whether the component is of the kind or derives from it; false for an unknown kind.
  bool IsKindOf(const Component& component, std::string_view kind) const;
  // Sets a field of a component of the kind; an error text for an unknown field or bad value.
  std::string SetField(std::string_view kind, Component& component, std::string_view field,
                       const nlohmann::json& value, TemplateContext& context) const;

 private:
  struct Entry {
    ComponentRegistry::Factory factory;
    std::function<bool(const Component&)> isKind;
    std::map<std::string, Setter, std::less<>> setters;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
