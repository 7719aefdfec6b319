#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/camera.hpp"
#include "platform/camera_shake.hpp"
#include "platform/component.hpp"

namespace sw {

// Moves the main camera after the runner: eases in at the start of a run, frames the level
// end, widens and shakes on a loss, and stays put after a win. It never rotates the camera.
class CameraFollow final : public ComponentOf<CameraFollow> {
public:
    enum class CameraState { Playing = 0, LevelEnd = 1 };

    glm::vec3 offset{0.f, 5.f, -7.f};
    glm::vec3 levelEndOffset{0.f, 4.f, -6.f};
    Ref<Transform> player;
    Ref<Camera> cam;
    Ref<CameraShake> cameraShaker;
    CameraState state = CameraState::Playing;
    float initialFOV = 60.f;
    float targetY = 0.f;
    float followSpeed = 20.f;
    float rotationSpeed = 0.f;
    float zLookOffset = 0.f;
    float distanceMultiplier = 1.f;
    std::vector<Ref<GameObject>> speedParticles;
    glm::vec3 initialOffset{0.f};
    float maxYReached = 0.f;
    bool hasReachedTop = false;
    bool shouldFollow = true;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void Shake(float val = 1.f);
    void IncreaseFOV();
    void DecreaseFOV();
    void OriginalFOV();
    void SetNearClipPlane(float newValue);
    void ZoomOut() { offset.z -= 1.5f; }
    void ZoomOriginal() { offset = initialOffset; }
    void SetState(CameraState newState) { state = newState; }
    void ToggleSpeedLines(bool on);

    std::span<const Method> Methods() const override;

private:
    void TweenFieldOfView(float to);
    void OnGameStarted();
    void OnLevelEnd();
    void OnGameWon();
    void OnGameLost();
};

}  // namespace sw
