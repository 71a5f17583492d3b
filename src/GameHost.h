#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AppName.h"
#include "engine/render/Background.h"

namespace engine {
class ComponentRegistry;
}

// What the executable asks of the game.
// The game's names, handed to the engine: its data folder, lock file, window title and the
// prefix of its environment variables follow from them.
engine::AppName GameName();
// The colour under the board and the windows, and of the bars beside the picture.
engine::BackgroundColor GameBackground();
// Registers every component kind of the game, so scenes and templates can name them.
void RegisterGameComponents(engine::ComponentRegistry& registry);
// The window type names --open accepts, in their enumeration's order: every type a template
// makes.
std::vector<std::string> WindowTypeNames();
// Opens a window by its type name at start (--open); false, with an error line, for a name
// that is no window.
bool OpenWindowByTypeName(std::string_view typeName);
