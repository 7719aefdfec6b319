#pragma once

#include "platform/engine.hpp"

namespace sw {

// A hidden game must not play on: losing focus or being minimised freezes the game clock, and
// coming back lets it run again. The window's focus and iconify callbacks both come here.
void SetAppVisible(Engine& engine, bool visible);

}  // namespace sw
