/*
 * Finds a node's listener or adds one, so repeated calls share the same handler lists.
 */
#include "engine/input/PointerListener.h"

#include "engine/object/Node.h"

namespace engine {

PointerListener& PointerListener::Get(Node& node) {
  if (PointerListener* listener = node.GetComponent<PointerListener>())
    return *listener;
  return *node.AddComponent<PointerListener>();
}

}  // namespace engine
