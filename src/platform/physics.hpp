#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/component.hpp"
#include "platform/object.hpp"
#include "platform/transform.hpp"

namespace sw {

class Rigidbody;

// World-space extent of a collider.
struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};  // half size
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
};

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
};

// A collider's shape in world space, worked out once for a run of exact tests in which the
// scene holds still.
struct WorldShape {
    enum class Kind : uint8_t { box, sphere, capsule };
    Kind kind = Kind::sphere;
    Bounds bounds;
    glm::vec3 center{0.f};  // of a box or a sphere; where a capsule's segment starts
    glm::vec3 end{0.f};     // where a capsule's segment ends
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};  // a box's, and its inverse
    glm::quat inverse{1.f, 0.f, 0.f, 0.f};
    glm::vec3 half{0.f};  // a box's half size
    float radius = 0.f;   // a sphere's or a capsule's
    // The point of the shape nearest to p (p itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& p) const;
};

struct RaycastHit {
    class Collider* collider = nullptr;
    glm::vec3 point{0.f};
    float distance = 0.f;
};

// A collider takes part in the physics while it is enabled on an active object. A trigger only
// reports enter and exit; a solid collider without a body stops falling bodies.
class Collider : public ComponentKind<Collider> {
public:
    Collider() = default;
    // A copy finds its own body when it is attached.
    Collider(const Collider& other)
        : ComponentKind(other), isTrigger(other.isTrigger), center(other.center) {}

    bool isTrigger = false;
    glm::vec3 center{0.f};

    // The first rigid body on this object or its ancestors.
    Rigidbody* attachedRigidbody() const;
    virtual WorldShape worldShape() const = 0;
    Bounds bounds() const { return worldShape().bounds; }
    // Distance along the ray to the surface, or a negative value when the ray misses.
    virtual float Intersect(const Ray& ray) const = 0;
    // The point of this collider nearest to p (p itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& p) const { return worldShape().ClosestPoint(p); }
    // bounds() worked out from a world pose that the trigger pass caches: equal but for
    // rounding, which is all a broad phase needs. Every shape's bounds are centred on its
    // centre; only their extents depend on the shape.
    Bounds BoundsIn(const Transform::World& world) const {
        return {world.Point(center), ExtentsIn(world)};
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    // Of BoundsIn: depend on the pose's turn and scale and on the shape's dimensions only.
    virtual glm::vec3 ExtentsIn(const Transform::World& world) const = 0;
    // The shape's own measures (a box's size, a radius and a height), which game code may
    // change at any time.
    virtual glm::vec3 Dimensions() const = 0;
    // BoundsIn of the pose the trigger pass saw last, kept with what it came from: most
    // colliders hold still, and those of a moving body mostly move without turning. True when
    // they changed.
    bool KeepBounds(const Transform& t, const Transform::World& world);
    // worldShape(), kept while the pose the trigger pass sees in this step (its epoch) stands:
    // most pairs that touch touch for many steps, and at times nothing moves at all.
    const WorldShape& KeptShape(uint32_t epoch);

    // Kept current by the engine as components come and go and objects change parent, so that
    // the trigger pass never searches the hierarchy.
    Ref<Rigidbody> body;
    Bounds keptBounds;
    glm::vec3 keptCenter{0.f};
    glm::vec3 keptDimensions{0.f};
    uint64_t keptWorldStamp = 0;  // 0: nothing kept
    uint64_t keptShapeStamp = 0;
    WorldShape keptShape;
    uint64_t keptShapeWorldStamp = 0;  // 0: nothing kept
};

class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
public:
    glm::vec3 size{1.f};
    WorldShape worldShape() const override;
    float Intersect(const Ray& ray) const override;

private:
    glm::vec3 ExtentsIn(const Transform::World& world) const override;
    glm::vec3 Dimensions() const override { return size; }
};

class SphereCollider final : public ComponentOf<SphereCollider, Collider> {
public:
    float radius = 0.5f;
    WorldShape worldShape() const override;
    float Intersect(const Ray& ray) const override;
    glm::vec3 WorldCenter() const;
    float WorldRadius() const;

private:
    glm::vec3 ExtentsIn(const Transform::World& world) const override;
    glm::vec3 Dimensions() const override { return {radius, 0.f, 0.f}; }
};

// Upright capsules along the local y axis.
class CapsuleCollider final : public ComponentOf<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2.f;
    WorldShape worldShape() const override;
    float Intersect(const Ray& ray) const override;
    // The segment between the centres of the two end spheres, and their radius, in world space.
    void WorldSegment(glm::vec3& a, glm::vec3& b, float& worldRadius) const;

private:
    glm::vec3 ExtentsIn(const Transform::World& world) const override;
    glm::vec3 Dimensions() const override { return {radius, height, 0.f}; }
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Moves its object in the physics step: kinematic bodies by MovePosition, dynamic ones by their
// velocity under gravity. A body's colliders (on its object or below) make it a moving body
// for trigger reports.
class Rigidbody final : public ComponentOf<Rigidbody> {
public:
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.f;
    float drag = 0.f;
    float maxDepenetrationVelocity = 10.f;
    glm::vec3 velocity{0.f};

    // Applied in the next physics step.
    void MovePosition(const glm::vec3& position);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    bool hasTarget = false;
    glm::vec3 target{0.f};
    glm::vec3 pendingForce{0.f};

    // The boxes of this body's colliders as the trigger pass last worked them out, and what
    // they came from: while none of the colliders moved on the body, and the body only moved
    // without turning, they are those boxes moved along with it. A copy keeps nothing.
    struct KeptGroup {
        KeptGroup() = default;
        KeptGroup(const KeptGroup&) {}
        KeptGroup& operator=(const KeptGroup&) = delete;

        struct Member {
            const Collider* collider;
            bool isTrigger;
            Bounds bounds;  // its own box then
        };
        std::vector<Member> members;
        uint64_t at = 0;          // the moment they were worked out; 0: nothing kept
        uint64_t shapeStamp = 0;  // of the body's pose then
        glm::vec3 from{0.f};      // where the body was
        glm::vec3 min{0.f};
        glm::vec3 max{0.f};
        glm::vec3 triggerMin{0.f};
        glm::vec3 triggerMax{0.f};
    };
    KeptGroup kept;
};

// A chain of point masses joined by fixed-length links, hanging from an anchor: enough for a
// rope or a fuse that sways as its anchor moves. Stepped in the physics step.
class LinkedSegments final : public ComponentOf<LinkedSegments> {
public:
    int segmentCount = 8;
    float segmentLength = 0.1f;
    float damping = 0.02f;
    int iterations = 8;
    // Points in world space, the first fixed to this object's position.
    std::vector<glm::vec3> points;

    void Start() override;
    void FixedUpdate() override;
    void ResetPoints();

private:
    std::vector<glm::vec3> previous;
};

class Physics {
public:
    Physics();

    glm::vec3 gravity{0.f, -9.81f, 0.f};

    // Nearest hit among enabled colliders whose layer is in layerMask (bit n = layer n).
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) const;
    static bool Overlaps(const Collider& a, const Collider& b);
    static bool Overlaps(const WorldShape& a, const WorldShape& b);

    // Keep every collider's attachedRigidbody current; the engine calls them when a component
    // is attached or destroyed and when an object changes parent.
    static void OnComponentAttached(Component& component);
    static void OnComponentDestroyed(Component& component);
    static void RefreshBodies(const GameObject& root);

    void Step(float dt);

private:
    friend class Collider;
    friend class Rigidbody;

    struct Pair {
        Ref<Collider> a;
        Ref<Collider> b;
        bool operator==(const Pair& other) const { return a == other.a && b == other.b; }
    };

    // A collider as the trigger pass sees it in one step.
    struct Entry {
        Collider* collider;
        Rigidbody* body;
        Bounds bounds;   // from the cached world pose
        uint32_t index;  // in colliders
        bool isTrigger;
        bool bounded;  // bounds worked out: those of a body's colliders only when asked for
    };
    // What the sweep moves along: a run of colliders of one body, next to each other in the
    // list. One box holds all of theirs, one those of the triggers among them (empty when there
    // are none): a solid collider is only tested against the triggers.
    struct Group {
        uint32_t begin;  // in members
        uint32_t end;
        glm::vec3 min;
        glm::vec3 max;
        glm::vec3 triggerMin;
        glm::vec3 triggerMax;
    };

    void FindTouchingPairs();
    void IndexStills(bool rebuild);
    void AddGroup(uint32_t begin, uint32_t end);
    bool MovedWithBody(uint32_t begin, uint32_t end, const Rigidbody& body) const;
    const Bounds& BoundsOf(uint32_t entry);
    void Sweep(std::vector<uint32_t>& active, const Group& next);
    void TestGroups(const Group& first, const Group& second);
    void TestStills(const Group& group);
    void TestStill(const Group& group, uint32_t entry);
    void TestCandidate(uint32_t first, uint32_t second);
    void MoveBodies(float dt);
    void ResolveAgainstSolids(Rigidbody& body);
    void ResolvePointAgainstSolids(Rigidbody& body);
    void ReportTriggers();
    static void Send(Collider& self, Collider& other, bool enter);

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Pair> touching;
    std::vector<Pair> touchingBefore;
    // Scratch of the trigger pass, kept to reuse its memory.
    std::vector<Entry> entries;
    std::vector<uint32_t> members;  // entries with a body, in runs of one body
    std::vector<Group> groups;
    std::vector<uint32_t> moving;  // groups, by min z
    std::vector<uint32_t> activeMoving;
    std::vector<uint64_t> foundPairs;
    uint32_t passEpoch = 0;  // of the cached world poses the pass reads
    // The colliders without a body (which are only ever tested against those with one), in
    // list order, and the index of their bounds along z: by their near ends and by their far
    // ends, so that a body finds what it reaches by two binary searches. Most of a scene holds
    // still, so the index is kept from step to step and only sorted again when one of them
    // moved, and built again when one came or went.
    std::vector<uint32_t> stillEntries;
    std::vector<const Collider*> stillsSeen;  // at the last step, to tell when one came or went
    std::vector<uint32_t> stillsByMinZ;       // places in stillEntries
    std::vector<uint32_t> stillsByMaxZ;
    std::vector<float> sortedMinZ;  // of stillsByMinZ, in its order
    std::vector<float> sortedMaxZ;
};

}  // namespace sw
