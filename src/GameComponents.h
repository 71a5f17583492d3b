#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers every component kind of the game, so scenes and templates can name them.
void RegisterGameComponents(engine::ComponentRegistry& registry);
