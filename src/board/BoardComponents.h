#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the tiles, the input catcher and the keyboard highlight hook with the fields their
// templates set.
void RegisterBoardComponents(engine::ComponentRegistry& registry);
