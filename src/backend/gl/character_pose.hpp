#pragma once

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sw {

class Animator;

enum class PoseKind { Idle, Run, Victory };

// One box or ball of the runner's body, in the model object's space: x right, y up from the
// feet, z forward. A limb's box is centred halfway along it.
struct BodyPart {
    const char* mesh;
    glm::vec3 center;
    glm::quat rotation;
    glm::vec3 scale;
    glm::vec4 color;
};

constexpr int kBodyPartCount = 6;
using BodyPose = std::array<BodyPart, kBodyPartCount>;

// The runner carries the bomb above its head with both hands, so the bomb and its wires stay
// in full view of the camera behind it. phase counts cycles (a stride, a breath, a hop).
BodyPose PoseBody(PoseKind kind, float phase);

// What the animator asks for. "runSpeed" is set below 0 at the level end, back to 0 after a
// win while the runner stands (1 when it walks on), and left at 0 before the run, while the
// runner's own movement says it runs.
class PoseTracker {
public:
    // Advances by one frame of dt game seconds; moved: whether the model moved this frame.
    void Step(const Animator& animator, bool moved, float dt);
    PoseKind kind() const { return current; }
    float phase() const { return cycles; }

private:
    PoseKind current = PoseKind::Idle;
    float cycles = 0.f;
    bool reachedLevelEnd = false;
};

}  // namespace sw
