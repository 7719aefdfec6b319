// The character as the renderer draws it: the body posed from its animator (the woman with her
// hair and skirt, or the man), the boots on its feet, and a body whose animator has gone (the
// ragdoll took over) lying limp where it fell. Boots off the body stand on their own.

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "backend/gl/renderer.hpp"
#include "platform/animator.hpp"
#include "platform/engine.hpp"
#include "platform/skinned_mesh_renderer.hpp"

namespace sw {
namespace {

constexpr glm::vec4 kTop{0.93f, 0.36f, 0.56f, 1.f};
constexpr glm::vec4 kSkirt{0.32f, 0.24f, 0.58f, 1.f};
constexpr glm::vec4 kHair{0.36f, 0.2f, 0.1f, 1.f};
constexpr glm::vec4 kShortHair{0.2f, 0.14f, 0.1f, 1.f};
constexpr glm::vec4 kBoot{0.3f, 0.18f, 0.1f, 1.f};
constexpr glm::quat kNoTurn{1.f, 0.f, 0.f, 0.f};
// PoseBody's order of parts.
constexpr int kTorso = 0;
constexpr int kHead = 1;
constexpr int kLeftLeg = 2;
constexpr int kRightLeg = 3;
constexpr int kLeftArm = 4;
constexpr int kRightArm = 5;
// A limp body lies on its back, its head toward where it came from, just off the ground.
constexpr float kLyingLift = 0.13f;

// The end of a limb box: its centre plus half its length along the limb.
glm::vec3 LimbEnd(const BodyPart& limb) {
    return limb.center + limb.rotation * glm::vec3(0.f, -0.5f * limb.scale.y, 0.f);
}

BodyPart BootAt(const glm::vec3& foot) {
    return {
        "rounded_box", foot + glm::vec3(0.f, 0.05f, 0.04f), kNoTurn, {0.13f, 0.1f, 0.22f}, kBoot};
}

bool IsBoot(const char* mesh) {
    return std::strncmp(mesh, "boot", 4) == 0;
}

bool IsRightBoot(const char* mesh) {
    return std::strcmp(mesh, "boot_right") == 0;
}

// The body of that mesh name in the pose: the woman gets her top, skirt, long hair and
// ponytail, the man short hair. Parts are in the body model's space.
int DressBody(const char* mesh, const BodyPose& pose, BodyPart* out) {
    int count = 0;
    for (const BodyPart& part : pose) {
        out[count++] = part;
    }
    const glm::vec3 head = pose[kHead].center;
    if (std::strcmp(mesh, "woman") != 0) {
        out[count++] = {"sphere", head + glm::vec3(0.f, 0.04f, -0.02f), kNoTurn, glm::vec3(0.3f),
                        kShortHair};
        return count;
    }
    for (int part : {kTorso, kLeftArm, kRightArm}) {
        out[part].color = kTop;
    }
    const glm::vec3 hips = pose[kTorso].center - glm::vec3(0.f, 0.2f, 0.f);
    out[count++] = {"rounded_box", hips, kNoTurn, {0.44f, 0.16f, 0.32f}, kSkirt};
    out[count++] = {"sphere", head + glm::vec3(0.f, 0.03f, -0.03f), kNoTurn, glm::vec3(0.32f),
                    kHair};
    out[count++] = {"sphere", head + glm::vec3(0.f, 0.06f, -0.2f), kNoTurn, glm::vec3(0.13f),
                    kHair};
    out[count++] = {
        "cube", head + glm::vec3(0.f, -0.08f, -0.22f), kNoTurn, {0.07f, 0.18f, 0.07f}, kHair};
    return count;
}

// A body model's own animator plays its gestures; the run (its states, the brace, the cheer)
// is played by the character model's animator above it, which the pose follows when there is one.
const Animator& RunAnimator(const Animator& body) {
    const Transform* parent = body.transform().parent();
    const Animator* run =
        parent != nullptr ? parent->gameObject().GetComponentInParent<Animator>() : nullptr;
    return run != nullptr ? *run : body;
}

}  // namespace

Renderer::PoseSlot& Renderer::TrackPose(const Animator& bodyAnimator, const Engine& engine) {
    const Animator& animator = RunAnimator(bodyAnimator);
    auto slot = std::find_if(poses.begin(), poses.end(),
                             [&](const PoseSlot& s) { return s.animator == &animator; });
    const glm::vec3 position = animator.transform().position();
    if (slot == poses.end()) {
        poses.push_back({&animator, PoseTracker(), position});
        slot = poses.end() - 1;
    }
    // The body and both boots share one animator: it steps once a frame of the game, however
    // often that frame is drawn.
    if (slot->steppedFrame != engine.time.frameCount) {
        const bool moved = glm::length(position - slot->lastPosition) > 1e-4f;
        slot->tracker.Step(animator, moved, engine.time.deltaTime);
        slot->lastPosition = position;
        slot->steppedFrame = engine.time.frameCount;
    }
    slot->seen = true;
    return *slot;
}

void Renderer::AddPart(const BodyPart& part, const glm::mat4& model, float distance,
                       const View& view) {
    const glm::mat4 local = glm::scale(
        glm::translate(glm::mat4(1.f), part.center) * glm::mat4_cast(part.rotation), part.scale);
    const glm::mat4 place = model * local;
    const glm::vec3 center{place[3]};
    const float radius = BoundingRadius(library.mesh(MeshId(part.mesh)), place);
    if (!view.Sees(center, radius)) {
        return;
    }
    const int mesh = Detailed(MeshId(part.mesh), center, radius, view);
    const MeshPart& range = library.mesh(mesh).parts.front();
    opaque.push_back(
        {meshes.first(mesh) + range.first, range.count, place, part.color, distance, false});
}

void Renderer::AddSkinned(const SkinnedMeshRenderer& skinned, const Engine& engine,
                          const View& view) {
    const Animator* animator = skinned.animator.Get();
    const float distance = glm::length(skinned.transform().position() - view.position);
    if (IsBoot(skinned.mesh)) {
        // A boot that has come off the body stands on its own.
        if (animator == nullptr || !skinned.transform().IsChildOf(animator->transform())) {
            AddPart(BootAt(glm::vec3(0.f)), ModelMatrix(skinned.transform()), distance, view);
            return;
        }
        const PoseSlot& slot = TrackPose(*animator, engine);
        const BodyPose pose =
            PoseBody(slot.tracker.kind(), slot.tracker.phase(), slot.tracker.mood());
        const BodyPart& leg = pose[IsRightBoot(skinned.mesh) ? kRightLeg : kLeftLeg];
        AddPart(BootAt(LimbEnd(leg)), ModelMatrix(animator->transform()), distance, view);
        return;
    }
    BodyPart parts[kBodyPartCount + 4];
    if (animator == nullptr) {
        const int count = DressBody(skinned.mesh, PoseBody(PoseKind::Idle, 0.f), parts);
        const glm::mat4 lying = glm::rotate(
            glm::translate(ModelMatrix(skinned.transform()), glm::vec3(0.f, kLyingLift, 0.f)),
            -glm::half_pi<float>(), glm::vec3(1.f, 0.f, 0.f));
        for (int i = 0; i < count; ++i) {
            AddPart(parts[i], lying, distance, view);
        }
        return;
    }
    const PoseSlot& slot = TrackPose(*animator, engine);
    const int count =
        DressBody(skinned.mesh,
                  PoseBody(slot.tracker.kind(), slot.tracker.phase(), slot.tracker.mood()), parts);
    const glm::mat4 model = ModelMatrix(animator->transform());
    for (int i = 0; i < count; ++i) {
        AddPart(parts[i], model, distance, view);
    }
}

}  // namespace sw
