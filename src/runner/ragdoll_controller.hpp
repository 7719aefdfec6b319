#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/animator.hpp"
#include "platform/component.hpp"
#include "platform/physics.hpp"

namespace sw {

// On a body model: keeps the bones' bodies inert while the animator drives the body, and can
// hand the body to physics and push it.
class RagdollController final : public ComponentOf<RagdollController> {
public:
    bool ragdollActive = false;
    std::vector<Ref<Rigidbody>> rigidbodies;
    std::vector<Ref<Collider>> colliders;
    Ref<Animator> animator;
    Ref<Collider> parentCollider;

    void Start() override;

    void SetRagdoll(bool active);
    void AddForceFrom(const glm::vec3& position);
    void AddForceTowards(const glm::vec3& dir);

private:
    void Activate();
    void Deactivate();
};

}  // namespace sw
