#pragma once

#include "platform/physics.hpp"

namespace sw {
class Engine;
class GameObject;
}  // namespace sw

namespace sw::content {

// Under the runner's "Model" object: the two body models (the man and the woman, each with its
// animator, ragdoll bones and boots), the hand points for props, and the model controller that
// shows the woman. characterCollider is the runner's own collider.
void BuildCharacterModel(Engine& engine, GameObject& model, Collider& characterCollider);

// The crown, pinned to the world's origin: it hovers over the start line.
void BuildCrown(Engine& engine);

}  // namespace sw::content
