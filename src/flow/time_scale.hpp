#pragma once

#include "platform/engine.hpp"

namespace sw {

// Sets the game's time scale; a change is written to the event log as "timescale".
void SetTimeScale(Engine& engine, float value);

}  // namespace sw
