/*
 * Holds a tree of transforms as positions, rotations and scales relative to the parent, and works
 * out world values from them on demand; the world setters convert back and write only the local
 * values. Changes are noticed by comparison when a value is read, not when it is written. Noted
 * changes and kept results are numbered from one shared counter, so a kept result holds while its
 * number is later than the last change noted further up the chain. WorkOutWorld uses the same
 * numbering for a full world record, passed down from parent to child.
 */
#include "platform/transform.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/det_math.hpp"
#include "platform/game_object.hpp"
#include "platform/math_util.hpp"

namespace sw {

namespace {

// The result lies in [0, 360): -30 gives 330 and 725 gives 5.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.f);
    if (wrapped < 0.f) {
        wrapped += 360.f;
    }
    // fmod of a value just below 0 can round to exactly 360
    return wrapped >= 360.f ? 0.f : wrapped;
}

// The moments at which changes are noticed and world values worked out, in order.
uint64_t NextMoment() {
    // The first moment handed out is 1, so a stamp of 0 is earlier than every change and works as
    // "not worked out".
    static uint64_t moment = 0;
    return ++moment;
}

}  // namespace

// The rightmost factor acts first: a vector is turned about z, then x, then y.
glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return DetAngleAxis(r.y, glm::vec3(0, 1, 0)) * DetAngleAxis(r.x, glm::vec3(1, 0, 0)) *
           DetAngleAxis(r.z, glm::vec3(0, 0, 1));
}

// The angles describe the same rotation but need not be the ones it was built from: x = 120, y =
// 0, z = 0 comes back as x = 60, y = 180, z = 180.
glm::vec3 EulerFromQuat(const glm::quat& rotation) {
    // The rotation matrix of y·x·z has -sin(x) in row 1, column 2 (glm indexes [column][row]).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can leave the matrix entry slightly outside [-1, 1], where the arcsine is
    // undefined.
    const float sinX = std::clamp(-m[2][1], -1.f, 1.f);
    float x = DetAsin(sinX);
    float y;
    float z;
    // The limit is reached about a quarter of a degree from vertical; beyond it both arguments of
    // each arctangent below are near zero and their ratio is mostly rounding noise.
    if (std::abs(sinX) < 0.99999f) {
        y = DetAtan2(m[2][0], m[2][2]);
        z = DetAtan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: y and z turn about the same axis, keep it all in y.
        y = DetAtan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// Takes the local values only. The parent link is not copied, since that parent's child list would
// not hold the copy, and neither are the kept world values.
Transform::Transform(const Transform& other)
    : ComponentOf(other),
      localPosition(other.localPosition),
      localRotation(other.localRotation),
      localScale(other.localScale) {}

uint64_t Transform::NoteNewChange() const {
    seen = {localPosition, localRotation, localScale};
    changedAt = NextMoment();
    return changedAt;
}

// Goes all the way to the root, because a change in any ancestor moves this transform too.
uint64_t Transform::LastChange() const {
    uint64_t latest = 0;
    for (const Transform* t = this; t != nullptr; t = t->parentTransform) {
        latest = std::max(latest, t->NoteChange());
    }
    return latest;
}

// Looks at each transform once per pass, so siblings share the work done for their ancestors. A
// local value written after that first look goes unnoticed here until a new pass number is used.
uint64_t Transform::LastChangeIn(uint64_t readPass) const {
    if (readPassSeen != readPass) {
        const uint64_t own = NoteChange();
        lastChangeInPass = parentTransform == nullptr
                               ? own
                               : std::max(own, parentTransform->LastChangeIn(readPass));
        readPassSeen = readPass;
    }
    return lastChangeInPass;
}

uint64_t Transform::NewReadPass() {
    static uint64_t pass = 0;
    return ++pass;
}

uint64_t Transform::Now() {
    return NextMoment();
}

// A new parent may have last changed long ago: with a position kept at moment 9 and a parent
// unchanged since 4, the stamps alone would call the old result current. Zero forces the next read
// to work it out, and the new changedAt tells the descendants.
void Transform::NoteParentChanged() {
    changedAt = NextMoment();
    positionAt = 0;
    rotationAt = 0;
    scaleAt = 0;
}

glm::vec3 Transform::WorkOutPosition() const {
    return parentTransform == nullptr ? localPosition
                                      : parentTransform->TransformPoint(localPosition);
}

glm::quat Transform::WorkOutRotation() const {
    return parentTransform == nullptr ? localRotation
                                      : parentTransform->WorkOutRotation() * localRotation;
}

// Multiplies the scales axis by axis and ignores rotations, so a non-uniform scale above a rotated
// child is only approximated.
glm::vec3 Transform::WorkOutScale() const {
    return parentTransform == nullptr ? localScale : parentTransform->WorkOutScale() * localScale;
}

inline glm::vec3 Transform::PositionAfter(uint64_t upChange) const {
    // Of this transform's own values only localPosition matters: its rotation and scale turn and
    // stretch what lies below it, not its own origin.
    if (positionAt <= upChange || !SameBits(localPosition, positionFrom)) {
        keptPosition = WorkOutPosition();
        positionFrom = localPosition;
        positionAt = NextMoment();
    }
    return keptPosition;
}

glm::vec3 Transform::position() const {
    return parentTransform == nullptr ? localPosition
                                      : PositionAfter(parentTransform->LastChange());
}

// While nothing changes, LastChange gives the same moment however often it is asked: the
// first look in the pass notes what changed before it.
glm::vec3 Transform::PositionIn(uint64_t readPass) const {
    return parentTransform == nullptr ? localPosition
                                      : PositionAfter(parentTransform->LastChangeIn(readPass));
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition =
        parentTransform == nullptr ? world : parentTransform->InverseTransformPoint(world);
}

inline glm::quat Transform::RotationAfter(uint64_t upChange) const {
    if (rotationAt <= upChange || !SameBits(localRotation, rotationFrom)) {
        keptRotation = WorkOutRotation();
        rotationFrom = localRotation;
        rotationAt = NextMoment();
    }
    return keptRotation;
}

glm::quat Transform::rotation() const {
    return parentTransform == nullptr ? localRotation
                                      : RotationAfter(parentTransform->LastChange());
}

void Transform::GetPositionAndRotation(glm::vec3& worldPosition, glm::quat& worldRotation) const {
    if (parentTransform == nullptr) {
        worldPosition = localPosition;
        worldRotation = localRotation;
        return;
    }
    // One walk up the chain serves both results.
    const uint64_t upChange = parentTransform->LastChange();
    worldPosition = PositionAfter(upChange);
    worldRotation = RotationAfter(upChange);
}

glm::vec3 Transform::PositionAndParentRotation(glm::quat& parentRotation) const {
    const Transform* up = parentTransform;
    if (up == nullptr) {
        parentRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
        return localPosition;
    }
    // The parent's LastChange, split where its rotation needs it.
    const uint64_t aboveChange =
        up->parentTransform == nullptr ? 0 : up->parentTransform->LastChange();
    const uint64_t upChange = std::max(up->NoteChange(), aboveChange);
    // The parent's rotation depends on the transforms above it and its own localRotation, which
    // RotationAfter compares itself. Passing aboveChange rather than upChange keeps that rotation
    // when the parent has merely moved.
    parentRotation =
        up->parentTransform == nullptr ? up->localRotation : up->RotationAfter(aboveChange);
    return PositionAfter(upChange);
}

// Solves parentRotation * local = world. The caller must pass the parent's world rotation; without
// a parent it is ignored. Normalizing keeps rounding errors from building up over repeated writes.
void Transform::SetRotationUnder(const glm::quat& parentRotation, const glm::quat& world) {
    localRotation =
        parentTransform == nullptr ? world : glm::normalize(glm::inverse(parentRotation) * world);
}

void Transform::SetRotation(const glm::quat& world) {
    if (parentTransform == nullptr) {
        localRotation = world;
        return;
    }
    SetRotationUnder(parentTransform->rotation(), world);
}

glm::vec3 Transform::lossyScale() const {
    if (parentTransform == nullptr) {
        return localScale;
    }
    if (scaleAt <= parentTransform->LastChange() || !SameBits(localScale, scaleFrom)) {
        keptScale = WorkOutScale();
        scaleFrom = localScale;
        scaleAt = NextMoment();
    }
    return keptScale;
}

const Transform::World& Transform::WorkOutWorld(uint32_t epoch) const {
    // The parent must be brought up to date first, since the two stamps read next are set while it
    // is.
    const World* up = parentTransform == nullptr ? nullptr : &parentTransform->WorldIn(epoch);
    const uint64_t upStamp = parentTransform == nullptr ? 0 : parentTransform->worldStamp;
    const uint64_t upShapeStamp = parentTransform == nullptr ? 0 : parentTransform->shapeStamp;
    worldEpoch = epoch;
    // Noted before anything is worked out, so that a change after this reads as later.
    const uint64_t changed = NoteChange();
    const bool sameParent = worldStamp != 0 && worldParent == parentTransform;
    // Returning without a new stamp lets the children find their parent unchanged and stop here as
    // well.
    if (sameParent && worldStamp > changed && worldParentStamp == upStamp) {
        return world;
    }
    // A parent that only moved gets a new worldStamp but keeps its shapeStamp, so its children
    // come through here and skip the matrix and quaternion products. This branch leaves shapeStamp
    // alone for the same reason.
    if (sameParent && worldParentShapeStamp == upShapeStamp &&
        SameBits(localRotation, shapeFrom.rotation) && SameBits(localScale, shapeFrom.scale)) {
        // The same products of the same bits as below: only the translation can differ.
        world.translation = up == nullptr ? localPosition : up->Point(localPosition);
    } else {
        glm::mat3 local = glm::mat3_cast(localRotation);
        // Scaling the columns applies the scale before the rotation, as TransformPoint does.
        for (int axis = 0; axis < 3; ++axis) {
            local[axis] *= localScale[axis];
        }
        if (up == nullptr) {
            world = {local, localPosition, localRotation, localScale};
        } else {
            world = {up->linear * local, up->Point(localPosition), up->rotation * localRotation,
                     up->scale * localScale};
        }
        shapeFrom = {localRotation, localScale};
        shapeStamp = NextMoment();
        worldParentShapeStamp = upShapeStamp;
    }
    worldStamp = NextMoment();
    worldParent = parentTransform;
    worldParentStamp = upStamp;
    return world;
}

// Scales, rotates, then moves, one level at a time up to the root. With scale 2, no rotation and
// position x = 1, a local x of 3 becomes 7 in the parent's space.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = localPosition + localRotation * (localScale * local);
    return parentTransform == nullptr ? p : parentTransform->TransformPoint(p);
}

// Undoes TransformPoint in reverse order, starting at the root: an x of 7 under scale 2 and
// position 1 gives (7 - 1) / 2 = 3.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    glm::vec3 p =
        parentTransform == nullptr ? world : parentTransform->InverseTransformPoint(world);
    glm::vec3 unrotated = glm::inverse(localRotation) * (p - localPosition);
    // A zero scale axis has no inverse; treat it as collapsed rather than dividing by zero.
    auto safeDivide = [](float v, float s) { return s == 0.f ? 0.f : v / s; };
    return {safeDivide(unrotated.x, localScale.x), safeDivide(unrotated.y, localScale.y),
            safeDivide(unrotated.z, localScale.z)};
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldTarget - position();
    // A target this close gives no usable direction to normalize, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Hanging a transform below itself or a descendant would close a loop, and the walks up to the
    // root would never end.
    if (newParent == parentTransform || newParent == this ||
        (newParent != nullptr && newParent->IsChildOf(*this))) {
        return;
    }
    const bool wasActive = gameObject().activeInHierarchy();
    // World values are read while the old parent is still linked; after the switch they would be
    // worked out under the new one.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    if (parentTransform != nullptr) {
        auto& siblings = parentTransform->children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parentTransform = newParent;
    NoteParentChanged();
    gameObject().RefreshActiveInTree();
    if (newParent != nullptr) {
        newParent->children.push_back(this);
    }
    // Otherwise the local values stay as they are and the object takes its place relative to the
    // new parent.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale =
            newParent == nullptr ? glm::vec3(1.f) : newParent->lossyScale();
        // A world scale of 6 under a parent scale of 2 becomes 3. On an axis where the parent's
        // scale is 0 no local value can restore the world scale, so the world value itself is
        // stored, unlike the 0 that InverseTransformPoint gives.
        auto safeDivide = [](float v, float s) { return s == 0.f ? v : v / s; };
        localScale = {safeDivide(worldScale.x, parentScale.x),
                      safeDivide(worldScale.y, parentScale.y),
                      safeDivide(worldScale.z, parentScale.z)};
    }
    // Comes last, with the active state from before the move, so the object sees the finished
    // links and local values.
    gameObject().OnParentChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (parentTransform == nullptr) {
        return 0;
    }
    const auto& siblings = parentTransform->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// A transform counts as a child of itself, and any depth below the ancestor counts.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parentTransform) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// Searches direct children only; among equal names the first in sibling order wins.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children) {
        if (child->gameObject().name == childName) {
            return child;
        }
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parentTransform != nullptr) {
        t = t->parentTransform;
    }
    return *t;
}

}  // namespace sw
