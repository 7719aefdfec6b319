#pragma once

namespace sw {

class Engine;

// Sets the game's time scale; a change is written to the event log as "timescale".
void SetTimeScale(Engine& engine, float value);

}  // namespace sw
