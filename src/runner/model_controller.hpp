#pragma once

#include <glm/vec3.hpp>

#include "platform/animator.hpp"
#include "platform/component.hpp"
#include "platform/physics.hpp"
#include "platform/skinned_mesh_renderer.hpp"

namespace sw {

// On the character model: shows one of two body models (the woman from the start), turns the
// shown model toward a look direction, dances on a win, and offers gestures, props in both
// hands and a spin to scene data.
class ModelController final : public ComponentOf<ModelController> {
public:
    enum class GenderType { Man = 0, Woman = 1 };

    // Zero means no turning.
    glm::vec3 targetLookVector{0.f};
    Ref<Transform> leftHand;
    Ref<Transform> rightHand;
    Ref<GameObject> man;
    Ref<GameObject> woman;
    // Switched off when the ragdoll takes over.
    Ref<Collider> characterCollider;
    Ref<SkinnedMeshRenderer> activeRendererObject;
    Ref<Transform> activeModel;
    Ref<Animator> activeAnimator;
    bool isGenderChangeAnimationActive = false;
    double lastModelRotateTime = 0.0;
    float modelRotationInterval = 0.1f;
    float islandJumpAnimationSpeed = 1.f;

    double timeSinceLastModelRotation() const;

    void Awake() override;
    void LateUpdate() override;

    void OnGameWon();
    void ActivateGenderObject(GenderType gender);
    void SetTargetLookVector(const glm::vec3& modelLookVector, bool isImportant = false);
    void AdjustLayerWeights(int a);
    void AnimateGenderChange();
    void Idle();
    void Stumble();
    void Celebrate();
    void Run();
    void Jump(bool isIslandJump);
    void SetAnimatorSpeed(float speedValue);
    // objectToPlace: a template; each hand gets its own copy.
    void PlaceObjectAtHand(const GameObject& objectToPlace);
    void ClearHands();

    std::span<const Method> Methods() const override;

private:
    void HitWall();
    void OnLevelEnd();
    void OnGameLost();
    void PlaceInHand(const GameObject& objectToPlace, Transform& hand);
};

}  // namespace sw
