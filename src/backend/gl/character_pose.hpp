#pragma once

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sw {

class Animator;

enum class PoseKind { Idle, Run, Victory, Brace };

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

// How the run state colours a pose: an anxious runner leans in and pumps its knees, and the
// upper-body layer (weighted 0..1) either flails the arms in panic or throws them up in
// triumph once the bomb is defused.
struct PoseMood {
    bool anxious = false;
    float armsWeight = 0.f;
    bool cheering = false;
};

// The runner carries the bomb above its head with both hands, so the bomb and its wires stay
// in full view of the camera behind it. phase counts cycles (a stride, a breath, a hop).
// Bracing, it crouches with its hands pulled in over its head.
BodyPose PoseBody(PoseKind kind, float phase, const PoseMood& mood = {});

// What the animator asks for. "runSpeed" is set below 0 at the level end, back to 0 after a
// win while the runner stands (1 when it walks on), and left at 0 before the run, while the
// runner's own movement says it runs. The triggers stay set once sent (the game's state is
// only read here): "Brace" holds the brace, "Victory" turns layer 1 into the cheer. The
// stride follows the playback speed and "speedMultiplier".
class PoseTracker {
public:
    // Advances by one frame of dt game seconds; moved: whether the model moved this frame.
    void Step(const Animator& animator, bool moved, float dt);
    PoseKind kind() const { return current; }
    float phase() const { return cycles; }
    const PoseMood& mood() const { return feeling; }

private:
    PoseKind current = PoseKind::Idle;
    PoseMood feeling;
    float cycles = 0.f;
    bool reachedLevelEnd = false;
};

}  // namespace sw
