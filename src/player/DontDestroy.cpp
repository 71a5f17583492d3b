/*
 * Asks the world, on creation, to keep the component's node, and registers the kind by name.
 */
#include "player/DontDestroy.h"

#include "engine/object/Node.h"
#include "engine/object/World.h"
#include "engine/template/ComponentRegistry.h"

void DontDestroy::OnCreate() {
  GetNode().GetWorld()->KeepAcrossScenes(GetNode());
}

void DontDestroy::Register(engine::ComponentRegistry& registry) {
  registry.Register<DontDestroy>("DontDestroy");
}
