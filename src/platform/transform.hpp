#pragma once

#include <vector>

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "platform/block_pool.hpp"
#include "platform/component.hpp"
#include "platform/math_util.hpp"

namespace sw {

// Rotations follow the engine convention the content is authored in: x right, y up, z forward,
// Euler angles in degrees applied z first, then x, then y.
glm::quat QuatFromEuler(const glm::vec3& degrees);
// Euler angles in degrees, each in [0, 360).
glm::vec3 EulerFromQuat(const glm::quat& rotation);

// Position, rotation and scale of a game object relative to its parent. World values are
// derived on demand by walking up the parents; scenes are small and shallow. position(),
// rotation() and lossyScale() are asked for far more often than they change (labels facing the
// camera, the trigger tests, the built-in player's look at the track), so each is kept with the
// moment it was worked out and handed out again while nothing on the way up has changed since.
class Transform final : public ComponentOf<Transform> {
    struct Local {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    static_assert(sizeof(Local) == 10 * sizeof(float), "compared with memcmp: no padding");

public:
    Transform() = default;
    Transform(const Transform& other);

    glm::vec3 localPosition{0.f};
    glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale{1.f};

private:
    // Read with the local values on every walk up the parents, so kept next to them, and the
    // world pose of the trigger pass next.
    mutable Local seen{};  // the local values when last looked at
    Transform* parentTransform = nullptr;
    mutable uint64_t changedAt = 0;  // when they were last seen to change, or the parent did
    mutable uint32_t worldEpoch = 0;
    // When world was worked out (0: not yet), from which parent and which of its poses (its
    // worldStamp). Most of a scene holds still, so most poses are found unchanged at the next
    // pass and kept, bit for bit.
    mutable uint64_t worldStamp = 0;
    mutable uint64_t worldParentStamp = 0;
    mutable const Transform* worldParent = nullptr;

public:
    glm::vec3 position() const;
    // position() during a pass that changes no transform (one number from NewReadPass): the
    // transforms above are each looked at once in the pass, however many of their children are
    // asked about, as many gates of one row or pickups of one set are.
    glm::vec3 PositionIn(uint64_t readPass) const;
    static uint64_t NewReadPass();
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    // position() and rotation(), with one look up the parents for both.
    void GetPositionAndRotation(glm::vec3& worldPosition, glm::quat& worldRotation) const;
    // position(), and the parent's rotation() (none at the root) for SetRotationUnder, with one
    // look up the parents for both: what turning toward a point takes.
    glm::vec3 PositionAndParentRotation(glm::quat& parentRotation) const;
    // SetRotation with the parent's rotation() already at hand.
    void SetRotationUnder(const glm::quat& parentRotation, const glm::quat& world);
    glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = QuatFromEuler(degrees); }
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0.f, 0.f, 1.f); }
    glm::vec3 right() const { return rotation() * glm::vec3(1.f, 0.f, 0.f); }
    glm::vec3 up() const { return rotation() * glm::vec3(0.f, 1.f, 0.f); }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    void Translate(const glm::vec3& worldOffset) { SetPosition(position() + worldOffset); }
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0.f, 1.f, 0.f});

    // The world pose as it stands during one pass over a scene that the pass does not change
    // (an epoch, a number the pass has not used before): each parent is worked out once for all
    // of its children. Rotation and scale are those of rotation() and lossyScale(); points
    // agree with TransformPoint only to rounding.
    struct World {
        glm::mat3 linear{1.f};
        glm::vec3 translation{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 scale{1.f};
        glm::vec3 Point(const glm::vec3& local) const { return linear * local + translation; }
    };
    const World& WorldIn(uint32_t epoch) const {
        return worldEpoch == epoch ? world : WorkOutWorld(epoch);
    }
    // When WorldIn last worked the pose out, and its linear part, turn and scale: what is
    // worked out from them holds while these stand.
    uint64_t WorldStamp() const { return worldStamp; }
    uint64_t ShapeStamp() const { return shapeStamp; }
    // A moment later than every change noticed so far.
    static uint64_t Now();
    // Whether the local values of this transform and of those above it, up to but not
    // including ancestor, have not been seen to change since moment (nor their parents). The
    // walk stops early at known, when given: one below ancestor already found unchanged.
    bool UnchangedSince(uint64_t moment, const Transform& ancestor,
                        const Transform* known = nullptr) const {
        // Inline: the trigger pass asks this of every collider of a moving body in every step,
        // and the walk mostly stops after one look.
        for (const Transform* t = this; t != &ancestor && (known == nullptr || t != known);
             t = t->parentTransform) {
            if (t == nullptr || t->NoteChange() > moment) {
                return false;
            }
        }
        return true;
    }

    Transform* parent() const { return parentTransform; }
    // With worldPositionStays the object keeps its world pose; otherwise its local values stay
    // and its world pose moves with the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children.at(index); }
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform* Find(std::string_view childName) const;
    Transform& root();

private:
    friend class Engine;
    // The latest moment a change was noticed on the way up from here to the root. Changes are
    // noticed by comparing local values bit for bit with those last seen, so a value kept from
    // a later moment is the very one working it out again would give.
    uint64_t LastChange() const;
    // LastChange, worked out once in a read pass.
    uint64_t LastChangeIn(uint64_t readPass) const;
    // When this transform's own local values were last seen to change.
    uint64_t NoteChange() const {
        return SameBits(localPosition, seen.position) && SameBits(localRotation, seen.rotation) &&
                       SameBits(localScale, seen.scale)
                   ? changedAt
                   : NoteNewChange();
    }
    uint64_t NoteNewChange() const;
    void NoteParentChanged();
    const World& WorkOutWorld(uint32_t epoch) const;
    glm::vec3 WorkOutPosition() const;
    // The kept position, worked out again if the way up changed at upChange or later.
    glm::vec3 PositionAfter(uint64_t upChange) const;
    // The kept rotation, likewise.
    glm::quat RotationAfter(uint64_t upChange) const;
    glm::quat WorkOutRotation() const;
    glm::vec3 WorkOutScale() const;

    mutable World world;
    // A runner and all it carries mostly move without turning: while an object's own turn and
    // scale and its parent's linear part, turn and scale are those world's were worked out
    // from, only world's translation is worked out again. shapeStamp says when world's linear
    // part, turn and scale were last worked out.
    struct Shape {
        glm::quat rotation;
        glm::vec3 scale;
    };
    static_assert(sizeof(Shape) == 7 * sizeof(float), "compared with memcmp: no padding");
    mutable Shape shapeFrom{};
    mutable uint64_t shapeStamp = 0;
    mutable uint64_t worldParentShapeStamp = 0;
    // Each kept with the own local value it came from: a label turning to the camera changes
    // its own rotation every frame, which moves neither its position nor its scale.
    mutable glm::vec3 keptPosition{0.f};
    mutable glm::quat keptRotation{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 keptScale{1.f};
    mutable glm::vec3 positionFrom{0.f};
    mutable glm::quat rotationFrom{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 scaleFrom{1.f};
    mutable uint64_t readPassSeen = 0;  // the read pass lastChangeInPass was worked out in
    mutable uint64_t lastChangeInPass = 0;
    mutable uint64_t positionAt = 0;  // when worked out; 0: not kept
    mutable uint64_t rotationAt = 0;
    mutable uint64_t scaleAt = 0;
    // From the block pool: re-parenting in a frame (a flame moving along a fuse, pliers flying
    // to a wire) gives a parent its first child without a heap allocation.
    std::vector<Transform*, PoolAllocator<Transform*>> children;
};

}  // namespace sw
