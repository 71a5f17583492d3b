#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the value-animation, tweener, timer, text and image effect and motion kinds (and
// the state behaviour FSM_Animation) with their template fields. Needs the engine's kinds
// registered first, for the fields the widgets inherit.
void RegisterAnimWidgetKinds(engine::ComponentRegistry& registry);
