#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Node.h"

// The axes a motion behaviour moves or turns along: the world's or the node's own.
enum class Space { World = 0, Self = 1 };

// The node's rotation in the world: its own and its ancestors' local rotations.
glm::quat WorldRotation(const engine::Node& node);
