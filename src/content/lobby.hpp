#pragma once

namespace sw {
class Engine;
}  // namespace sw

namespace sw::content {

// The name-entry lobby: a name field, the Go button, the opponents who arrive and the line
// that says the race is starting.
void BuildLobby(Engine& engine);

}  // namespace sw::content
