#pragma once

#include "engine/object/Component.h"

namespace engine {
class ComponentRegistry;
}

// Keeps its node (with the whole tree the node belongs to) alive across scene changes.
class DontDestroy : public engine::Component {
 public:
  // The kind, for scenes and templates to name.
  static void Register(engine::ComponentRegistry& registry);
  void OnCreate() override;
};
