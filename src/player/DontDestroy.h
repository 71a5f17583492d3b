#pragma once

#include "engine/object/Component.h"

// Keeps its node (with the whole tree the node belongs to) alive across scene changes.
class DontDestroy : public engine::Component {
 public:
  void OnCreate() override;
};
