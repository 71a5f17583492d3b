/*
 * Gives RegisterGameComponents an empty body that leaves the registry untouched.
 */
#include "GameComponents.h"

void RegisterGameComponents(engine::ComponentRegistry& /*registry*/) {}
