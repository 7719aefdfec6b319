/*
 * Switches a character between being posed by its animator and being moved by physics. Start
 * gathers the bodies, colliders and animator once and puts them in the animated state; SetRagdoll
 * then flips them together. The gathered colliders and the parent collider are switched in
 * opposite directions. Both push methods add impulses to the same gathered bodies.
 */
#include "runner/ragdoll_controller.hpp"

#include <glm/geometric.hpp>

#include "platform/engine.hpp"

namespace sw {

namespace {

constexpr float kDepenetrationVelocity = 30.f;
constexpr float kExplosionForce = 10.f;
constexpr float kExplosionRadius = 10.f;
constexpr float kExplosionUpwards = 0.8f;

// An explosion's push on a body at bodyPosition: away from a centre lowered by the upward
// modifier (so bodies are thrown up), fading to nothing at the radius.
glm::vec3 ExplosionImpulse(const glm::vec3& bodyPosition, const glm::vec3& centre) {
    // Only the direction uses the lowered centre; the fade uses the real one. A body 5 to the side
    // has away = (5, 0.8, 0) and a fade of 0.5, so it gets about (4.9, 0.8, 0).
    const glm::vec3 from = centre - glm::vec3(0.f, kExplosionUpwards, 0.f);
    const glm::vec3 away = bodyPosition - from;
    const float distance = glm::length(bodyPosition - centre);
    if (distance >= kExplosionRadius) {
        return glm::vec3(0.f);
    }
    const float length = glm::length(away);
    // A body right on the lowered centre has no direction to normalise, so it goes straight up.
    const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.f, 1.f, 0.f);
    return direction * kExplosionForce * (1.f - distance / kExplosionRadius);
}

}  // namespace

void RagdollController::Start() {
    std::vector<Rigidbody*> bodies;
    gameObject().GetComponentsInChildren(bodies);
    rigidbodies.assign(bodies.begin(), bodies.end());
    std::vector<Collider*> found;
    gameObject().GetComponentsInChildren(found, true);
    colliders.assign(found.begin(), found.end());
    animator = GetComponent<Animator>();
    parentCollider = gameObject().GetComponentInParent<Collider>();
    Deactivate();
    ragdollActive = false;
}

void RagdollController::SetRagdoll(bool active) {
    if (active) {
        Activate();
    } else {
        Deactivate();
    }
    ragdollActive = active;
}

void RagdollController::Deactivate() {
    for (const Ref<Rigidbody>& body : rigidbodies) {
        if (body) {
            body->isKinematic = true;
            body->useGravity = false;
        }
    }
    for (const Ref<Collider>& collider : colliders) {
        if (collider) {
            collider->SetEnabled(false);
        }
    }
    // Comes after the loop, so the parent collider ends up enabled even if it is also in the
    // gathered list.
    if (parentCollider) {
        parentCollider->SetEnabled(true);
    }
    if (animator) {
        animator->SetEnabled(true);
    }
}

// The animator is destroyed, not disabled: the body stays limp whatever is switched later.
void RagdollController::Activate() {
    for (const Ref<Rigidbody>& body : rigidbodies) {
        if (body) {
            body->isKinematic = false;
            body->useGravity = true;
            body->maxDepenetrationVelocity = kDepenetrationVelocity;
        }
    }
    for (const Ref<Collider>& collider : colliders) {
        if (collider) {
            collider->SetEnabled(true);
        }
    }
    if (parentCollider) {
        parentCollider->SetEnabled(false);
    }
    if (animator) {
        engine().Destroy(*animator);
    }
}

// SetRagdoll(true) has to come first, as kinematic bodies do not respond to forces.
void RagdollController::AddForceFrom(const glm::vec3& position) {
    for (const Ref<Rigidbody>& body : rigidbodies) {
        if (body) {
            body->AddForce(ExplosionImpulse(body->transform().position(), position),
                           ForceMode::Impulse);
        }
    }
}

// dir is the impulse itself and is not normalised, so its length sets the strength.
void RagdollController::AddForceTowards(const glm::vec3& dir) {
    for (const Ref<Rigidbody>& body : rigidbodies) {
        if (body) {
            body->AddForce(dir, ForceMode::Impulse);
        }
    }
}

}  // namespace sw
