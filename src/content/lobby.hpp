#pragma once

#include "platform/engine.hpp"

namespace sw::content {

// The name-entry lobby: a name field, the Go button, the opponents who arrive and the line
// that says the race is starting.
void BuildLobby(Engine& engine);

}  // namespace sw::content
