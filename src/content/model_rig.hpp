#pragma once

namespace sw {
class Engine;
class GameObject;
}  // namespace sw

namespace sw::content {

// What the character model carries besides its animator and the bomb: the body, the animation
// driver with its thresholds, the sweat and emoji effects and the splash and explosion
// templates it clones.
void BuildModelRig(Engine& engine, GameObject& model);

}  // namespace sw::content
