#pragma once

namespace sw {

class Engine;

// A hidden game must not play on: losing focus or being minimised is reported to the game
// (which freezes its clock), and so is coming back. The window's focus and iconify callbacks
// both come here; the report takes the same path as a service that covers the game.
void SetAppVisible(Engine& engine, bool visible);

}  // namespace sw
