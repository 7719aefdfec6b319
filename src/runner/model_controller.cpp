/*
 * Keeps one of two bodies active and routes gestures, turning and the ragdoll to it.
 * ActivateGenderObject sets activeModel, activeRendererObject and activeAnimator together, and the
 * other methods work through those references, so it has to run before them; Awake does this.
 * SetTargetLookVector only stores a direction, and LateUpdate turns the body toward it a step per
 * frame, except while the spin from AnimateGenderChange runs. Props are found again through their
 * CarriedObjects component, not through a stored list.
 */
#include "runner/model_controller.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "flow/level_manager.hpp"
#include "platform/det_math.hpp"
#include "platform/engine.hpp"
#include "runner/carried_objects.hpp"
#include "runner/ragdoll_controller.hpp"

namespace sw {

namespace {

// The turn rate at its fastest, in radians per second, and the share of it kept however close
// the model already faces its target.
constexpr float kMaxTurnRate = 15.f;
constexpr float kMinTurnShare = 0.1f;
constexpr float kSpinSeconds = 0.75f;
constexpr float kIdleAfterLevelEnd = 1.5f;

// f turned toward v by at most maxRadians, keeping the length of f.
glm::vec3 RotateTowards(const glm::vec3& f, const glm::vec3& v, float maxRadians) {
    const float length = glm::length(f);
    // A vector of almost no length has no direction, and normalizing it would divide by about
    // zero.
    if (length < 1e-6f || glm::length(v) < 1e-6f) {
        return f;
    }
    const glm::vec3 from = f / length;
    const glm::vec3 to = glm::normalize(v);
    // Rounding can push the dot product of two unit vectors just past 1, where the arc cosine is
    // undefined.
    const float angle = DetAcos(std::clamp(glm::dot(from, to), -1.f, 1.f));
    if (angle <= maxRadians) {
        return to * length;
    }
    glm::vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-6f) {
        // Facing straight away: any turn will do, and about the vertical one looks natural.
        axis = std::abs(from.y) < 0.99f ? glm::vec3(0.f, 1.f, 0.f) : glm::vec3(1.f, 0.f, 0.f);
    }
    return DetAngleAxis(maxRadians, glm::normalize(axis)) * from * length;
}

}  // namespace

double ModelController::timeSinceLastModelRotation() const {
    return engine().time.time - lastModelRotateTime;
}

void ModelController::Awake() {
    activeAnimator = gameObject().GetComponentInChildren<Animator>();
    lastModelRotateTime = engine().time.time;
    LevelManager::Instance(engine()).GameWonEvent().Subscribe(*this, [this] { OnGameWon(); });
    // Replaces the animator found above with the woman's own and sets activeModel, without which
    // LateUpdate returns early.
    ActivateGenderObject(GenderType::Woman);
}

void ModelController::LateUpdate() {
    if (targetLookVector == glm::vec3(0.f) || isGenderChangeAnimationActive || !activeModel) {
        return;
    }
    Transform& model = *activeModel;
    const glm::vec3 f = model.forward();
    // For unit vectors the turn slows as the model lines up: at 90 degrees or more the share is 1
    // (15 rad/s), at 60 degrees 0.5 (7.5 rad/s), and near the target it stays at 0.1 (1.5 rad/s),
    // so the turn still finishes.
    const float share = std::clamp(1.f - glm::dot(f, targetLookVector), kMinTurnShare, 1.f);
    const float step = share * kMaxTurnRate * engine().time.deltaTime;
    const glm::vec3 turned = RotateTowards(f, targetLookVector, step);
    if (glm::length(turned) > 1e-6f) {
        model.localRotation = glm::quatLookAtLH(glm::normalize(turned), glm::vec3(0.f, 1.f, 0.f));
    }
}

void ModelController::OnGameWon() {
    if (activeAnimator) {
        activeAnimator->SetTrigger("Dance");
    }
}

void ModelController::ActivateGenderObject(GenderType gender) {
    if (gender == GenderType::Woman) {
        man->SetActive(false);
        woman->SetActive(true);
        activeModel = &woman->transform();
    } else {
        man->SetActive(true);
        woman->SetActive(false);
        activeModel = &man->transform();
    }
    activeRendererObject =
        activeModel->gameObject().GetComponentInChildren<SkinnedMeshRenderer>(true);
    activeAnimator = activeModel->gameObject().GetComponent<Animator>();
}

void ModelController::SetTargetLookVector(const glm::vec3& modelLookVector, bool isImportant) {
    // A direction that comes too soon is dropped, not queued. With the 0.1 s interval, after one
    // accepted at 2.00 s another at 2.05 s is ignored and one at 2.15 s is taken. An important one
    // always passes, and it restarts the interval too.
    if (timeSinceLastModelRotation() > modelRotationInterval || isImportant) {
        targetLookVector = modelLookVector;
        lastModelRotateTime = engine().time.time;
    }
}

void ModelController::AdjustLayerWeights(int a) {
    // Leaves layer a as the only one of the first two with weight; any other value of a switches
    // both off.
    for (int layer = 0; layer < 2; ++layer) {
        activeAnimator->SetLayerWeight(layer, 0.f);
        if (layer == a) {
            activeAnimator->SetLayerWeight(layer, 1.f);
        }
    }
}

void ModelController::AnimateGenderChange() {
    // Holds off LateUpdate until the tween completes. This method only spins the parent; swapping
    // the bodies is left to ActivateGenderObject.
    isGenderChangeAnimationActive = true;
    Transform& parent = *activeModel->parent();
    const glm::vec3 e = EulerFromQuat(parent.rotation());
    engine()
        .tweens
        .LocalRotate(parent, {e.x, e.y + 360.f, e.z}, kSpinSeconds, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .OnComplete([this] {
            // activeModel is read again here, so if the bodies were swapped during the spin, the
            // parent of the one now shown is reset.
            activeModel->parent()->localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
            isGenderChangeAnimationActive = false;
        });
}

void ModelController::Idle() {
    activeAnimator->SetTrigger("Idle");
}

void ModelController::Stumble() {
    // Flips the side on each call, so successive stumbles alternate.
    activeAnimator->SetBool("isMirrored", !activeAnimator->GetBool("isMirrored"));
    activeAnimator->SetTrigger("Stumble");
}

void ModelController::Celebrate() {
    activeAnimator->SetTrigger(engine().random.Range(0, 2) == 0 ? "Victory1" : "Victory2");
}

void ModelController::Run() {
    // Overwrites any speed set earlier through SetAnimatorSpeed.
    activeAnimator->speed = islandJumpAnimationSpeed;
    activeAnimator->SetTrigger("Run");
}

void ModelController::Jump(bool isIslandJump) {
    AdjustLayerWeights(0);
    activeAnimator->SetTrigger(isIslandJump ? "Jump" : "SlowJump");
    // Marked important so that the interval cannot drop it, however recently another direction was
    // accepted.
    SetTargetLookVector({0.f, 0.f, 1.f}, true);
}

void ModelController::SetAnimatorSpeed(float speedValue) {
    activeAnimator->speed = speedValue;
}

void ModelController::HitWall() {
    const int draw = engine().random.Range(0, 2);
    activeAnimator->SetBool("Mirror", draw == 0);
    activeAnimator->SetTrigger("WallHit");
}

void ModelController::PlaceObjectAtHand(const GameObject& objectToPlace) {
    ClearHands();
    PlaceInHand(objectToPlace, *leftHand);
    PlaceInHand(objectToPlace, *rightHand);
}

void ModelController::PlaceInHand(const GameObject& objectToPlace, Transform& hand) {
    GameObject& clone =
        engine().Instantiate(objectToPlace, hand.position(), glm::quat(1.f, 0.f, 0.f, 0.f), &hand);
    // ClearHands finds props by this component, so a template without one gets it here; it also
    // gives the prop its limited life.
    if (clone.GetComponent<CarriedObjects>() == nullptr) {
        clone.AddComponent<CarriedObjects>();
    }
}

void ModelController::ClearHands() {
    std::vector<CarriedObjects*> carried;
    for (const Ref<Transform>& hand : {leftHand, rightHand}) {
        carried.clear();
        hand->gameObject().GetComponentsInChildren(carried);
        for (CarriedObjects* prop : carried) {
            engine().Destroy(prop->gameObject());
        }
    }
}

void ModelController::OnLevelEnd() {
    Invoke("Idle", kIdleAfterLevelEnd);
}

void ModelController::OnGameLost() {
    characterCollider->SetEnabled(false);
    // With the reference empty, a later OnGameWon skips its dance.
    activeAnimator.Reset();
    RagdollController* ragdoll = activeModel->gameObject().GetComponent<RagdollController>();
    ragdoll->SetRagdoll(true);
}

std::span<const Component::Method> ModelController::Methods() const {
    static const Method methods[] = {
        SW_METHOD(ModelController, Idle),       SW_METHOD(ModelController, Stumble),
        SW_METHOD(ModelController, Celebrate),  SW_METHOD(ModelController, Run),
        SW_METHOD(ModelController, OnGameWon),  SW_METHOD(ModelController, AnimateGenderChange),
        SW_METHOD(ModelController, ClearHands), SW_METHOD(ModelController, HitWall),
        SW_METHOD(ModelController, OnLevelEnd), SW_METHOD(ModelController, OnGameLost),
    };
    return methods;
}

}  // namespace sw
