#include "backend/gl/character_pose.hpp"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/animator.hpp"

namespace sw {
namespace {

constexpr float kTau = 6.2831853f;
// Cycles per second of each pose at animator speed 1.
constexpr float kStrideRate = 1.6f;
constexpr float kBreathRate = 0.5f;
constexpr float kHopRate = 1.2f;
constexpr float kStrideAngle = 0.6f;  // radians either side

constexpr glm::vec4 kSkin{1.f, 0.80f, 0.62f, 1.f};
constexpr glm::vec4 kShirt{0.96f, 0.46f, 0.18f, 1.f};
constexpr glm::vec4 kTrousers{0.20f, 0.26f, 0.48f, 1.f};

constexpr float kHipHeight = 0.42f;
constexpr float kHipSide = 0.1f;
constexpr float kShoulderHeight = 0.8f;
constexpr float kShoulderSide = 0.22f;
// Where the hands grip the bomb, which the rig holds at 1.3 up and 0.45 ahead of the feet.
constexpr glm::vec3 kGrip{0.3f, 1.22f, 0.38f};

// A box from a joint to the end of the limb.
BodyPart Limb(const glm::vec3& joint, const glm::vec3& end, float thickness,
              const glm::vec4& color) {
    const glm::vec3 along = end - joint;
    const float length = glm::length(along);
    const glm::quat turn = glm::rotation(glm::vec3(0.f, -1.f, 0.f), along / length);
    return {"cube", joint + along * 0.5f, turn, {thickness, length, thickness}, color};
}

// A leg swung forward by angle radians.
BodyPart Leg(float side, float lift, float angle) {
    const glm::vec3 hip{side * kHipSide, kHipHeight + lift, 0.f};
    const glm::vec3 foot = hip + kHipHeight * glm::vec3(0.f, -std::cos(angle), std::sin(angle));
    return Limb(hip, foot, 0.14f, kTrousers);
}

}  // namespace

BodyPose PoseBody(PoseKind kind, float phase) {
    const float wave = std::sin(phase * kTau);
    float lift = 0.f;
    float stride = 0.f;
    float reach = 0.f;
    switch (kind) {
        case PoseKind::Idle:
            lift = 0.012f * wave;
            break;
        case PoseKind::Run:
            stride = kStrideAngle * wave;
            // Two footfalls a stride, so the body bobs twice.
            lift = 0.04f * std::abs(std::cos(phase * kTau));
            break;
        case PoseKind::Victory:
            lift = 0.18f * std::abs(wave);
            reach = 0.12f;
            break;
    }
    const glm::vec3 up{0.f, lift, 0.f};
    const glm::vec3 grip = kGrip + glm::vec3(0.f, reach, 0.f) + 0.3f * up;
    return {{
        {"cube",
         glm::vec3(0.f, 0.62f, 0.f) + up,
         glm::quat(1.f, 0.f, 0.f, 0.f),
         {0.38f, 0.42f, 0.24f},
         kShirt},
        {"sphere", glm::vec3(0.f, 0.98f, 0.f) + up, glm::quat(1.f, 0.f, 0.f, 0.f), glm::vec3(0.3f),
         kSkin},
        Leg(-1.f, lift, stride),
        Leg(1.f, lift, -stride),
        Limb(glm::vec3(-kShoulderSide, kShoulderHeight, 0.f) + up, grip * glm::vec3(-1.f, 1.f, 1.f),
             0.1f, kShirt),
        Limb(glm::vec3(kShoulderSide, kShoulderHeight, 0.f) + up, grip, 0.1f, kShirt),
    }};
}

void PoseTracker::Step(const Animator& animator, bool moved, float dt) {
    // A paused game holds its pose.
    if (dt <= 0.f) {
        return;
    }
    const float runSpeed = animator.GetFloat("runSpeed");
    if (runSpeed < 0.f) {
        reachedLevelEnd = true;
    }
    PoseKind next = PoseKind::Idle;
    if (reachedLevelEnd && runSpeed == 0.f) {
        next = PoseKind::Victory;
    } else if (runSpeed > 0.f || moved) {
        next = PoseKind::Run;
    }
    if (next != current) {
        current = next;
        cycles = 0.f;
    }
    const float rate = current == PoseKind::Run    ? kStrideRate
                       : current == PoseKind::Idle ? kBreathRate
                                                   : kHopRate;
    cycles = std::fmod(cycles + dt * animator.speed * rate, 1024.f);
}

}  // namespace sw
