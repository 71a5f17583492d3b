#include "GameHost.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/template/ComponentRegistry.h"

void RegisterGameComponents(engine::ComponentRegistry& /*registry*/) {}

bool OpenWindowByTypeName(std::string_view typeName) {
  engine::Log::Error("--open: no window type \"" + std::string(typeName) + "\"");
  return false;
}
