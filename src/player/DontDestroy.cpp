/*
 * Registers the component's node with its world as soon as it is created.
 */
#include "player/DontDestroy.h"

#include "engine/object/Node.h"
#include "engine/object/World.h"

void DontDestroy::OnCreate() {
  GetNode().GetWorld()->KeepAcrossScenes(GetNode());
}
