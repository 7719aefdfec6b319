#pragma once

#include "platform/object.hpp"

namespace sw {
class Engine;
class GameObject;
}  // namespace sw

namespace sw::content {

// The wires sit under an anchor scaled up by this much, so the wire generator's spacing
// (0.092 across the bomb) spreads them over about half a unit.
constexpr float kWireAnchorScale = 6.f;

// One wire for the bomb to clone: two halves meeting at the cut point, root pieces, a black
// marker, the plier target, and a collider on the wires' layer for tapping.
const Ref<GameObject>& GetWireTemplate(Engine& engine);

}  // namespace sw::content
