#pragma once

namespace sw {
class Engine;
}  // namespace sw

namespace sw::content {

// The hand that follows the finger, with its tap animation and the ring it drops on a press.
void BuildHandCursor(Engine& engine);

}  // namespace sw::content
