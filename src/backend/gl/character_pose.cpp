/*
 * Builds the runner's body from simple shapes, posed by formulas instead of stored animation.
 * PoseTracker::Step reads the animator once a frame, chooses the pose and mood and advances the
 * phase; it holds all that lasts between frames. PoseBody keeps no state: from those values it
 * first sets the body's offsets, then blends the hands between the bomb and a free gesture, and
 * last places the six parts.
 */
#include "backend/gl/character_pose.hpp"

#include <algorithm>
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

// Also the length of a leg, so a straight leg at no lift puts the foot at y = 0.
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
    // The box is long in y, so it is turned from straight down to the limb's direction. Joint and
    // end must differ, or the division is by zero.
    const glm::quat turn = glm::rotation(glm::vec3(0.f, -1.f, 0.f), along / length);
    return {"rounded_box", joint + along * 0.5f, turn, {thickness, length, thickness}, color};
}

// A leg swung forward by angle radians.
BodyPart Leg(float side, float lift, float angle) {
    const glm::vec3 hip{side * kHipSide, kHipHeight + lift, 0.f};
    // The foot moves on a circle about the hip: at 0.6 radians it is about 0.35 below and 0.24
    // ahead.
    const glm::vec3 foot = hip + kHipHeight * glm::vec3(0.f, -std::cos(angle), std::sin(angle));
    return Limb(hip, foot, 0.14f, kTrousers);
}

}  // namespace

BodyPose PoseBody(PoseKind kind, float phase, const PoseMood& mood) {
    // One unit of phase is a full cycle: 0.25 gives 1 and 0.75 gives -1.
    const float wave = std::sin(phase * kTau);
    float lift = 0.f;
    float stride = 0.f;
    float reach = 0.f;
    float lean = 0.f;  // the torso and head shift forward
    glm::vec3 grip = kGrip;
    switch (kind) {
        case PoseKind::Idle:
            lift = 0.012f * wave;
            break;
        case PoseKind::Run:
            stride = (mood.anxious ? 1.25f : 1.f) * kStrideAngle * wave;
            // Two footfalls a stride, so the body bobs twice.
            lift = (mood.anxious ? 0.07f : 0.04f) * std::abs(std::cos(phase * kTau));
            lean = mood.anxious ? 0.08f : 0.f;
            break;
        case PoseKind::Victory:
            // The absolute value makes two hops a cycle and keeps the lift from going below the
            // ground.
            lift = 0.18f * std::abs(wave);
            reach = 0.12f;
            break;
        case PoseKind::Brace:
            // Nothing here uses the wave, and the arm layer is shut out below, so the brace holds
            // still whatever the phase.
            lift = -0.12f;
            stride = 0.35f;
            lean = 0.05f;
            grip = {0.22f, 1.0f, 0.2f};
            break;
    }
    const glm::vec3 up{0.f, lift, 0.f};
    const glm::vec3 forward{0.f, 0.f, lean};
    // The hands follow only 0.3 of the body's lift: a bob of 0.07 raises them by 0.021.
    grip += glm::vec3(0.f, reach, 0.f) + 0.3f * up;
    glm::vec3 leftGrip = grip * glm::vec3(-1.f, 1.f, 1.f);
    glm::vec3 rightGrip = grip;
    // Clamped, so a weight outside 0 to 1 cannot carry the hands past either position.
    const float weight = kind == PoseKind::Brace ? 0.f : std::clamp(mood.armsWeight, 0.f, 1.f);
    if (weight > 0.f) {
        glm::vec3 left;
        glm::vec3 right;
        if (mood.cheering) {
            // Both fists high and wide, pumping with the beat.
            const float pump = 0.08f * std::abs(std::sin(phase * kTau * 2.f));
            left = {-0.45f, 1.45f + pump, 0.1f};
            right = {0.45f, 1.45f + pump, 0.1f};
        } else {
            // Panic: the hands leave the bomb and flail out of step with each other.
            const float a = phase * kTau * 3.f;
            left = {-0.42f + 0.12f * std::cos(a), 1.1f + 0.25f * std::sin(a), 0.15f};
            right = {0.42f - 0.12f * std::cos(a + 2.f), 1.1f + 0.25f * std::sin(a + 2.f), 0.15f};
        }
        leftGrip = glm::mix(leftGrip, left + 0.3f * up, weight);
        rightGrip = glm::mix(rightGrip, right + 0.3f * up, weight);
    }
    const glm::vec3 body = up + forward;
    // The head takes the forward shift twice, so a lean of 0.08 moves the torso 0.08 and the head
    // 0.16, over a torso tilted by 0.24 radians. The legs get the lift but not the lean, and swing
    // opposite ways.
    return {{
        {"rounded_box",
         glm::vec3(0.f, 0.62f, 0.f) + body,
         glm::angleAxis(lean * 3.f, glm::vec3(1.f, 0.f, 0.f)),
         {0.38f, 0.42f, 0.24f},
         kShirt},
        {"sphere", glm::vec3(0.f, 0.98f, 0.f) + body + forward, glm::quat(1.f, 0.f, 0.f, 0.f),
         glm::vec3(0.3f), kSkin},
        Leg(-1.f, lift, stride),
        Leg(1.f, lift, kind == PoseKind::Brace ? -0.2f : -stride),
        Limb(glm::vec3(-kShoulderSide, kShoulderHeight, 0.f) + body, leftGrip, 0.1f, kShirt),
        Limb(glm::vec3(kShoulderSide, kShoulderHeight, 0.f) + body, rightGrip, 0.1f, kShirt),
    }};
}

void PoseTracker::Step(const Animator& animator, bool moved, float dt) {
    // A paused game holds its pose.
    if (dt <= 0.f) {
        return;
    }
    const float runSpeed = animator.GetFloat("runSpeed");
    // Remembered for good, because a speed of 0 means waiting before the run but standing after
    // the level end.
    if (runSpeed < 0.f) {
        reachedLevelEnd = true;
    }
    // The order of the tests is the priority: the brace beats victory, and victory beats running.
    // A negative speed alone gives Idle unless the model moved.
    PoseKind next = PoseKind::Idle;
    if (animator.GetFloat("Brace") != 0.f) {
        next = PoseKind::Brace;
    } else if (reachedLevelEnd && runSpeed == 0.f) {
        next = PoseKind::Victory;
    } else if (runSpeed > 0.f || moved) {
        next = PoseKind::Run;
    }
    if (next != current) {
        current = next;
        // Each pose starts from the beginning of its own cycle.
        cycles = 0.f;
    }
    feeling.anxious = animator.GetBool("isAnxious");
    feeling.armsWeight = animator.GetLayerWeight(1);
    feeling.cheering = animator.GetFloat("Victory") != 0.f;
    float rate = current == PoseKind::Run    ? kStrideRate
                 : current == PoseKind::Idle ? kBreathRate
                                             : kHopRate;
    if (current == PoseKind::Run) {
        // Unset, the multiplier reads 0: the normal stride.
        const float multiplier = animator.GetFloat("speedMultiplier");
        // With a multiplier of 1.5 an anxious runner makes 1.6 × 1.5 × 1.3 = 3.12 strides a second
        // at animator speed 1.
        rate *= (multiplier > 0.f ? multiplier : 1.f) * (feeling.anxious ? 1.3f : 1.f);
    }
    // Wrapped at a whole number of cycles, so waves at one, two or three times the phase join
    // without a jump, and the float stays small enough to be precise.
    cycles = std::fmod(cycles + dt * animator.speed * rate, 1024.f);
}

}  // namespace sw
