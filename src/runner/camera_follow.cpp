/*
 * Moves the camera after the player and reacts to the level's events with changes of speed,
 * offset, near plane and field of view. Awake and Start record the starting offset and field of
 * view and subscribe the handlers. LateUpdate then steps towards a goal built from the current
 * offset and followSpeed, so handlers steer the camera by changing those fields, while field of
 * view changes run as tweens.
 */
#include "runner/camera_follow.hpp"

#include <algorithm>

#include "flow/level_manager.hpp"
#include "platform/engine.hpp"
#include "platform/math_util.hpp"

namespace sw {

namespace {

using LevelState = LevelManager::LevelState;

// Sideways the camera follows only this share of the runner's position, so at the edges of
// the track it stays nearer the centre than the runner.
constexpr float kSidewaysShare = 0.7f;
constexpr float kFieldOfViewTweenSeconds = 0.4f;

}  // namespace

void CameraFollow::Awake() {
    cameraShaker = GetComponent<CameraShake>();
    cam = Camera::main(engine());
    if (cam) {
        cam->nearClipPlane = 1.5f;
    }
    // Kept because OnLevelEnd overwrites offset.
    initialOffset = offset;
}

void CameraFollow::Start() {
    initialFOV = cam->fieldOfView;
    LevelManager& level = LevelManager::Instance(engine());
    level.GameLostEvent().Subscribe(*this, [this] { OnGameLost(); });
    level.GameWonEvent().Subscribe(*this, [this] { OnGameWon(); });
    level.LevelEndEnteredEvent().Subscribe(*this, [this] { OnLevelEnd(); });
    level.GameStartedEvent.Subscribe(*this, [this] { OnGameStarted(); });
}

void CameraFollow::LateUpdate() {
    const LevelState levelState = LevelManager::Instance(engine()).state;
    // Once the level is won or lost, shouldFollow decides; OnGameWon clears it, which holds the
    // camera where it is.
    const bool follow =
        levelState == LevelState::Playing || levelState == LevelState::LevelEnd ||
        ((levelState == LevelState::Won || levelState == LevelState::Lost) && shouldFollow);
    if (!follow || !player) {
        return;
    }
    const glm::vec3 p = player->position();
    const glm::vec3 f = player->forward();
    const Transform& self = transform();
    glm::vec3 desired = p + f * offset.z + self.up() * offset.y + self.right() * offset.x;
    // Limits the gap along world z whichever way the player faces. With offset.z at -6 and the
    // player at z 100, a desired z of 95 is pulled back to 94.
    if (desired.z - p.z > offset.z) {
        desired.z = p.z + offset.z;
    }
    const glm::vec3 goal{desired.x * kSidewaysShare, desired.y, desired.z};
    transform().SetPosition(
        MoveTowards(self.position(), goal, followSpeed * engine().time.deltaTime));
}

void CameraFollow::Shake(float val) {
    if (cameraShaker) {
        cameraShaker->AddShake(std::clamp(val, 0.f, 1.f));
    }
}

void CameraFollow::TweenFieldOfView(float to) {
    engine().tweens.To(*cam, cam->fieldOfView, to, kFieldOfViewTweenSeconds);
}

// Measured from the initial angle, not the current one, so repeated calls do not add up: from 60,
// two calls both aim at 65.
void CameraFollow::IncreaseFOV() {
    TweenFieldOfView(initialFOV + 5.f);
}

void CameraFollow::DecreaseFOV() {
    TweenFieldOfView(initialFOV - 5.f);
}

void CameraFollow::OriginalFOV() {
    TweenFieldOfView(initialFOV);
}

void CameraFollow::SetNearClipPlane(float newValue) {
    cam->nearClipPlane = newValue;
}

void CameraFollow::ToggleSpeedLines(bool on) {
    for (const Ref<GameObject>& lines : speedParticles) {
        if (lines) {
            lines->SetActive(on);
        }
    }
}

void CameraFollow::OnGameStarted() {
    // The camera lags at the start and catches up as the runner gets going.
    const float v = followSpeed;
    // A speed of 20 drops to 2 and climbs back to 20 over 1.5 s.
    followSpeed = v * 0.1f;
    engine().tweens.To(*this, followSpeed, v, 1.5f);
}

void CameraFollow::OnLevelEnd() {
    SetNearClipPlane(0.9f);
    followSpeed = 10.f;
    DecreaseFOV();
    // LateUpdate reads the offset on each call and limits its step, so the camera travels to the
    // new place instead of jumping.
    offset = levelEndOffset;
}

void CameraFollow::OnGameWon() {
    shouldFollow = false;
}

void CameraFollow::OnGameLost() {
    SetNearClipPlane(0.9f);
    IncreaseFOV();
    Shake(1.f);
}

std::span<const Component::Method> CameraFollow::Methods() const {
    // Static, so the returned span stays valid after the call.
    static const Method methods[] = {
        SW_METHOD(CameraFollow, IncreaseFOV),  SW_METHOD(CameraFollow, DecreaseFOV),
        SW_METHOD(CameraFollow, OriginalFOV),  SW_METHOD(CameraFollow, ZoomOut),
        SW_METHOD(CameraFollow, ZoomOriginal),
    };
    return methods;
}

}  // namespace sw
