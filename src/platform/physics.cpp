#include "platform/physics.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine.hpp"
#include "platform/math_util.hpp"

namespace sw {

namespace {

float MaxAbs(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // A segment shorter than a millionth of a unit counts as the point a, so the division below
    // never meets a length of zero.
    if (lengthSquared < 1e-12f) {
        return a;
    }
    return a + ab * std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.f, 1.f);
}

// Distance along a unit ray to a sphere, or -1.
float RaySphere(const Ray& ray, const glm::vec3& center, float radius) {
    const glm::vec3 m = ray.origin - center;
    const float b = glm::dot(m, ray.direction);
    const float c = glm::dot(m, m) - radius * radius;
    // The origin is outside the sphere and the ray leads away from it. Otherwise, from 5 units in
    // front of a unit sphere, b is -5 and c is 24, which gives a discriminant of 1 and a hit at 5
    // - 1 = 4.
    if (c > 0.f && b > 0.f) {
        return -1.f;
    }
    const float discriminant = b * b - c;
    if (discriminant < 0.f) {
        return -1.f;
    }
    // From inside the sphere the nearer root is negative, so such a ray hits at distance 0.
    return std::max(0.f, -b - std::sqrt(discriminant));
}

// Slab test against an axis-aligned box at the origin with the given half size.
float RayBoxLocal(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& half) {
    // Starting at 0 rules out a box behind the ray, whose far turns negative, and gives a ray that
    // starts inside the box a hit at 0.
    float near = 0.f;
    float far = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces would divide by about zero. It stays between them
        // or outside them for its whole length, so its origin decides.
        if (std::abs(direction[axis]) < 1e-9f) {
            if (std::abs(origin[axis]) > half[axis]) {
                return -1.f;
            }
            continue;
        }
        // The ray is inside the box where the spans of the three axes overlap. From z = -3 along
        // +z with a half size of 1, this axis gives 2 and 4, so near becomes 2.
        float t1 = (-half[axis] - origin[axis]) / direction[axis];
        float t2 = (half[axis] - origin[axis]) / direction[axis];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far) {
            return -1.f;
        }
    }
    return near;
}

// Colliders join the list about in the order they are laid out along the track, and most hold
// still from one step to the next, so an insertion sort has little to do; should it have much,
// a full sort takes over.
template <typename Less>
void SortNearlySorted(std::vector<uint32_t>& order, Less less) {
    size_t moves = 0;
    // Eight moves an item on average, plus 64 for short lists: 100 items may take 864 moves before
    // the full sort steps in. std::sort may reorder equal items, so callers must not depend on
    // their order.
    const size_t moveLimit = 8 * order.size() + 64;
    for (size_t i = 1; i < order.size(); ++i) {
        const uint32_t item = order[i];
        size_t j = i;
        for (; j > 0 && less(item, order[j - 1]); --j) {
            order[j] = order[j - 1];
        }
        order[j] = item;
        moves += i - j;
        if (moves > moveLimit) {
            std::sort(order.begin(), order.end(), less);
            return;
        }
    }
}

}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
    return body.Get();
}

// The list holds plain pointers, so a collider has to leave it before its memory goes. New ones
// join at the end and erasing keeps the order of the rest, which the order of trigger reports
// follows.
void Collider::OnEnable() {
    engine().physics.colliders.push_back(this);
}

void Collider::OnDisable() {
    std::erase(engine().physics.colliders, this);
}

// Brings keptBounds up to date and returns whether they changed. With the same shape and world
// stamp nothing is worked out. With only the world stamp changed, the extents still hold and just
// the centre is moved. Otherwise the bounds are worked out in full. A keptWorldStamp of 0 means
// that nothing is kept yet.
bool Collider::KeepBounds(const Transform& t, const Transform::World& world) {
    const glm::vec3 dimensions = Dimensions();
    const bool sameShape = SameBits(center, keptCenter) && SameBits(dimensions, keptDimensions);
    if (sameShape && keptWorldStamp == t.WorldStamp() && keptWorldStamp != 0) {
        return false;
    }
    const bool kept = keptWorldStamp != 0;
    const Bounds bounds = sameShape && kept && keptShapeStamp == t.ShapeStamp()
                              ? Bounds{world.Point(center), keptBounds.extents}
                              : BoundsIn(world);
    if (!sameShape) {
        // A new center or size leaves the transform's stamp as it was, so KeptShape would go on
        // returning the old shape if its own stamp were not cleared here.
        keptShapeWorldStamp = 0;
    }
    const bool moved = !kept || !SameBits(bounds, keptBounds);
    keptBounds = bounds;
    keptCenter = center;
    keptDimensions = dimensions;
    keptWorldStamp = t.WorldStamp();
    keptShapeStamp = t.ShapeStamp();
    return moved;
}

const WorldShape& Collider::KeptShape(uint32_t epoch) {
    // The pose may not have been looked at yet in this step: the box of a collider that moved
    // with its body comes from the body's.
    const Transform& t = transform();
    t.WorldIn(epoch);
    const uint64_t stamp = t.WorldStamp();
    if (keptShapeWorldStamp != stamp) {
        keptShape = worldShape();
        keptShapeWorldStamp = stamp;
    }
    return keptShape;
}

glm::vec3 WorldShape::ClosestPoint(const glm::vec3& p) const {
    switch (kind) {
        case Kind::box:
            // Turns the point into the box's own frame, limits it to the half size there and turns
            // the result back. A point inside comes back as it was, but for rounding.
            return center + rotation * glm::clamp(inverse * (p - center), -half, half);
        case Kind::sphere: {
            const glm::vec3 offset = p - center;
            const float distance = glm::length(offset);
            // A point inside is its own closest point, which also keeps a distance of 0 out of the
            // division. With a radius of 1 and a point 4 away, the offset is scaled by 0.25 to
            // reach the surface.
            return distance <= radius ? p : center + offset * (radius / distance);
        }
        case Kind::capsule: {
            const glm::vec3 onAxis = ClosestOnSegment(center, end, p);
            const glm::vec3 offset = p - onAxis;
            const float distance = glm::length(offset);
            return distance <= radius ? p : onAxis + offset * (radius / distance);
        }
    }
    return p;
}

WorldShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    WorldShape shape;
    shape.kind = WorldShape::Kind::box;
    shape.rotation = t.rotation();
    shape.inverse = glm::inverse(shape.rotation);
    shape.half = 0.5f * size * glm::abs(t.lossyScale());
    shape.center = t.TransformPoint(center);
    const glm::mat3 rotation = glm::mat3_cast(shape.rotation);
    glm::vec3 extents{0.f};
    // Each turned box axis adds its reach along the world axes. A cube of half size 1 turned 45
    // degrees about y reaches 0.707 + 0.707 = 1.414 along x and z.
    for (int axis = 0; axis < 3; ++axis) {
        extents += glm::abs(rotation[axis]) * shape.half[axis];
    }
    shape.bounds = {shape.center, extents};
    return shape;
}

// Gives the extents that worldShape puts in its bounds, but from a pose handed in. The two must
// change together, or the broad phase could drop pairs that the exact test would accept.
glm::vec3 BoxCollider::ExtentsIn(const Transform::World& world) const {
    const glm::mat3 rotation = glm::mat3_cast(world.rotation);
    const glm::vec3 half = 0.5f * size * glm::abs(world.scale);
    glm::vec3 extents{0.f};
    for (int axis = 0; axis < 3; ++axis) {
        extents += glm::abs(rotation[axis]) * half[axis];
    }
    return extents;
}

// The ray is moved and turned into the box's frame but not scaled; the scale goes into the half
// size instead. Lengths stay as they are, so the result is a world distance.
float BoxCollider::Intersect(const Ray& ray) const {
    const Transform& t = transform();
    const glm::quat inverse = glm::inverse(t.rotation());
    const glm::vec3 half = 0.5f * size * glm::abs(t.lossyScale());
    const glm::vec3 origin = inverse * (ray.origin - t.TransformPoint(center));
    return RayBoxLocal(origin, inverse * ray.direction, half);
}

glm::vec3 SphereCollider::WorldCenter() const {
    return transform().TransformPoint(center);
}

// A sphere stays a sphere under uneven scale by taking the largest axis: a radius of 0.5 at scale
// (1, 3, 2) becomes 1.5.
float SphereCollider::WorldRadius() const {
    return radius * MaxAbs(transform().lossyScale());
}

WorldShape SphereCollider::worldShape() const {
    WorldShape shape;
    shape.kind = WorldShape::Kind::sphere;
    shape.center = WorldCenter();
    shape.radius = WorldRadius();
    shape.bounds = {shape.center, glm::vec3(shape.radius)};
    return shape;
}

glm::vec3 SphereCollider::ExtentsIn(const Transform::World& world) const {
    return glm::vec3(radius * MaxAbs(world.scale));
}

float SphereCollider::Intersect(const Ray& ray) const {
    return RaySphere(ray, WorldCenter(), WorldRadius());
}

// The height includes both round ends, so the inner segment is shorter by the radius at each end.
// At scale 1, height 2 and radius 0.5 give a half line of 0.5; a height of 1 or less gives 0, and
// the capsule is a sphere.
void CapsuleCollider::WorldSegment(glm::vec3& a, glm::vec3& b, float& worldRadius) const {
    const glm::vec3 scale = glm::abs(transform().lossyScale());
    worldRadius = radius * std::max(scale.x, scale.z);
    const float halfLine = std::max(0.f, 0.5f * height * scale.y - worldRadius);
    const glm::vec3 mid = transform().TransformPoint(center);
    const glm::vec3 axis = transform().up();
    a = mid - axis * halfLine;
    b = mid + axis * halfLine;
}

WorldShape CapsuleCollider::worldShape() const {
    WorldShape shape;
    shape.kind = WorldShape::Kind::capsule;
    WorldSegment(shape.center, shape.end, shape.radius);
    // The box around the segment, grown by the radius on every side.
    shape.bounds = {(shape.center + shape.end) * 0.5f,
                    glm::abs(shape.end - shape.center) * 0.5f + glm::vec3(shape.radius)};
    return shape;
}

glm::vec3 CapsuleCollider::ExtentsIn(const Transform::World& world) const {
    const glm::vec3 scale = glm::abs(world.scale);
    const float r = radius * std::max(scale.x, scale.z);
    const float halfLine = std::max(0.f, 0.5f * height * scale.y - r);
    const glm::vec3 axis = world.rotation * glm::vec3(0.f, 1.f, 0.f);
    return glm::abs(axis) * halfLine + glm::vec3(r);
}

float CapsuleCollider::Intersect(const Ray& ray) const {
    glm::vec3 a;
    glm::vec3 b;
    float r;
    WorldSegment(a, b, r);
    // March along the ray to the point nearest the axis, then step back to the surface: the
    // capsule is the set of points within r of its segment.
    float best = -1.f;
    // The round ends are spheres about the ends of the segment; the nearer hit of the two stands
    // until the side offers a closer one.
    for (const glm::vec3& end : {a, b}) {
        const float t = RaySphere(ray, end, r);
        if (t >= 0.f && (best < 0.f || t < best)) {
            best = t;
        }
    }
    const glm::vec3 axis = b - a;
    const float axisLength = glm::length(axis);
    if (axisLength > 1e-6f) {
        const glm::vec3 u = axis / axisLength;
        const glm::vec3 m = ray.origin - a;
        // Without their parts along the axis, the ray and its origin turn the side into a circle
        // of radius r. The quadratic is qa t² + 2 qb t + qc = 0, hence no factors of 4 or 2 below.
        const glm::vec3 dPerp = ray.direction - u * glm::dot(ray.direction, u);
        const glm::vec3 mPerp = m - u * glm::dot(m, u);
        const float qa = glm::dot(dPerp, dPerp);
        const float qb = glm::dot(mPerp, dPerp);
        const float qc = glm::dot(mPerp, mPerp) - r * r;
        const float discriminant = qb * qb - qa * qc;
        // With qa near 0 the ray runs along the axis and cannot cross the side, so the end spheres
        // alone decide.
        if (qa > 1e-12f && discriminant >= 0.f) {
            const float t = std::max(0.f, (-qb - std::sqrt(discriminant)) / qa);
            const float along = glm::dot(m + ray.direction * t, u);
            // The quadratic describes an endless cylinder; a hit beyond either end of the segment
            // is not on the capsule's side.
            if (along >= 0.f && along <= axisLength && (best < 0.f || t < best)) {
                best = t;
            }
        }
    }
    return best;
}

// Only notes the target; the next MoveBodies applies it. A second call before then replaces the
// first.
void Rigidbody::MovePosition(const glm::vec3& position) {
    hasTarget = true;
    target = position;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // A mass of 0 or less makes Force and Impulse do nothing. For a mass of 2, a Force of 10 over
    // a step of 0.02 adds 0.1 to the velocity, while an Impulse of 10 adds 5 at once.
    const float inverseMass = mass > 0.f ? 1.f / mass : 0.f;
    switch (mode) {
        case ForceMode::Force:
            // Already divided by the mass, so pendingForce holds an acceleration and the modes can
            // be summed.
            pendingForce += force * inverseMass;
            break;
        case ForceMode::Acceleration:
            pendingForce += force;
            break;
        case ForceMode::Impulse:
            velocity += force * inverseMass;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::OnEnable() {
    engine().physics.bodies.push_back(this);
    // Room for a body that carries many colliders, so that the trigger pass takes none in a
    // frame.
    kept.members.reserve(64);
}

void Rigidbody::OnDisable() {
    std::erase(engine().physics.bodies, this);
}

void LinkedSegments::Start() {
    ResetPoints();
}

// Hangs the points straight down from the transform, one more than there are segments and at least
// two. Three segments of 0.5 put them 0, 0.5, 1 and 1.5 below it. Equal previous points mean that
// they start at rest.
void LinkedSegments::ResetPoints() {
    points.assign(static_cast<size_t>(std::max(2, segmentCount + 1)), transform().position());
    for (size_t i = 0; i < points.size(); ++i) {
        points[i].y -= segmentLength * static_cast<float>(i);
    }
    previous = points;
}

void LinkedSegments::FixedUpdate() {
    if (points.size() < 2) {
        return;
    }
    const float dt = engine().time.fixedDeltaTime;
    const glm::vec3 g = engine().physics.gravity;
    // No velocity is stored: the way a point came since the last step, less damping, carries it
    // on. Its place must be saved before it moves, to become the previous one.
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 current = points[i];
        points[i] += (points[i] - previous[i]) * (1.f - damping) + g * dt * dt;
        previous[i] = current;
    }
    // The first point is pinned to the transform before the lengths are restored, so the rest of
    // the chain is drawn after it.
    points[0] = transform().position();
    previous[0] = points[0];
    for (int iteration = 0; iteration < iterations; ++iteration) {
        for (size_t i = 1; i < points.size(); ++i) {
            const glm::vec3 delta = points[i] - points[i - 1];
            const float length = glm::length(delta);
            // Points in one place give no direction to push along, and the division below would be
            // by zero.
            if (length < 1e-6f) {
                continue;
            }
            const glm::vec3 correction = delta * ((length - segmentLength) / length);
            // The pinned point must not give way, so its neighbour takes the whole correction.
            // Elsewhere both ends share it: a segment of 0.5 stretched to 0.7 moves each end by
            // 0.1. Mending one segment disturbs the next, hence the repeated passes.
            if (i == 1) {
                points[i] -= correction;
            } else {
                points[i - 1] += correction * 0.5f;
                points[i] -= correction * 0.5f;
            }
        }
    }
}

// Up to these counts the lists need not grow during a step; beyond them they still work, at the
// cost of an allocation.
Physics::Physics() {
    colliders.reserve(512);
    bodies.reserve(64);
    touching.reserve(256);
    touchingBefore.reserve(256);
    entries.reserve(512);
    members.reserve(512);
    groups.reserve(128);
    moving.reserve(128);
    activeMoving.reserve(128);
    foundPairs.reserve(256);
    stillEntries.reserve(512);
    stillsSeen.reserve(512);
    stillsByMinZ.reserve(512);
    stillsByMaxZ.reserve(512);
    sortedMinZ.reserve(512);
    sortedMaxZ.reserve(512);
}

// Finds the nearest hit on the layers in the mask, where layer 3 is bit 8. Triggers can be hit
// too, the earlier collider wins a tie, and hit is left untouched when nothing is found. The ray's
// direction must have length 1 for the distances to hold.
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) const {
    bool found = false;
    for (Collider* collider : colliders) {
        if (!collider->IsAlive() || ((1 << collider->gameObject().layer) & layerMask) == 0) {
            continue;
        }
        const float distance = collider->Intersect(ray);
        if (distance >= 0.f && distance <= maxDistance && (!found || distance < hit.distance)) {
            found = true;
            hit = {collider, ray.origin + ray.direction * distance, distance};
        }
    }
    return found;
}

bool Physics::Overlaps(const Collider& a, const Collider& b) {
    return Overlaps(a.worldShape(), b.worldShape());
}

// Two unit spheres with centres 1.5 apart on both x and y pass the bounds check, as 1.5 is below
// 2, but their centres are 2.12 apart. The closest points stay 0.12 apart and the answer is false.
bool Physics::Overlaps(const WorldShape& a, const WorldShape& b) {
    const Bounds& ba = a.bounds;
    const Bounds& bb = b.bounds;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(ba.center[axis] - bb.center[axis]) > ba.extents[axis] + bb.extents[axis]) {
            return false;
        }
    }
    // Refine with closest points: alternate between the shapes a few times, which converges
    // for the convex shapes used here. Boxes too: a turned box does not fill its bounds.
    glm::vec3 p = bb.center;
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 onA = a.ClosestPoint(p);
        const glm::vec3 onB = b.ClosestPoint(onA);
        if (glm::length(onB - onA) < 1e-4f) {
            return true;
        }
        p = onB;
    }
    // Four rounds may stop just short of meeting, so the last check allows ten times the gap of
    // the loop.
    return glm::length(b.ClosestPoint(a.ClosestPoint(p)) - a.ClosestPoint(p)) < 1e-3f;
}

// A collider's body is looked up when it is attached and then kept, so the passes need not climb
// the hierarchy. A Rigidbody that comes or goes can change the answer for whatever lies below it,
// hence the refresh.
void Physics::OnComponentAttached(Component& component) {
    if (component.Is<Collider>()) {
        auto& collider = static_cast<Collider&>(component);
        collider.body = collider.gameObject().GetComponentInParent<Rigidbody>();
    } else if (component.Is<Rigidbody>()) {
        RefreshBodies(component.gameObject());
    }
}

void Physics::OnComponentDestroyed(Component& component) {
    if (component.Is<Rigidbody>()) {
        RefreshBodies(component.gameObject());
    }
}

void Physics::RefreshBodies(const GameObject& root) {
    for (size_t i = 0; i < root.ComponentCount(); ++i) {
        Component& component = root.ComponentAt(i);
        if (component.Is<Collider>()) {
            auto& collider = static_cast<Collider&>(component);
            collider.body = root.GetComponentInParent<Rigidbody>();
        }
    }
    const Transform& t = root.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        RefreshBodies(t.GetChild(i)->gameObject());
    }
}

void Physics::MoveBodies(float dt) {
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody& body = *bodies[i];
        if (!body.IsAlive()) {
            continue;
        }
        Transform& t = body.transform();
        if (body.hasTarget) {
            // Cleared so that one call moves the body once. In this step the body skips gravity,
            // forces, drag and the push out of solids, and its velocity stays as it was.
            body.hasTarget = false;
            t.SetPosition(body.target);
            continue;
        }
        if (body.isKinematic) {
            continue;
        }
        if (body.useGravity) {
            body.velocity += gravity * dt;
        }
        body.velocity += body.pendingForce * dt;
        // Forces last for one step; whoever wants a steady push has to add it again each step.
        body.pendingForce = glm::vec3(0.f);
        // A drag of 2 over 0.02 seconds keeps 0.96 of the velocity. Without the limit at 0, a drag
        // above 50 at that step would turn the motion around.
        body.velocity *= std::max(0.f, 1.f - body.drag * dt);
        t.SetPosition(t.position() + body.velocity * dt);
        ResolveAgainstSolids(body);
    }
}

void Physics::ResolveAgainstSolids(Rigidbody& body) {
    bool hasOwnCollider = false;
    for (Collider* own : colliders) {
        hasOwnCollider = hasOwnCollider ||
                         (own->IsAlive() && !own->isTrigger && own->attachedRigidbody() == &body);
    }
    if (!hasOwnCollider) {
        // A body without a solid collider of its own still comes to rest on top of solids.
        ResolvePointAgainstSolids(body);
        return;
    }
    for (Collider* own : colliders) {
        if (!own->IsAlive() || own->isTrigger || own->attachedRigidbody() != &body) {
            continue;
        }
        // Solids that belong to a body are passed over, so bodies do not push each other. Each
        // push moves the body at once, and the next solid is tested against the new pose.
        for (Collider* solid : colliders) {
            if (!solid->IsAlive() || solid->isTrigger || solid->attachedRigidbody() != nullptr ||
                !Overlaps(*own, *solid)) {
                continue;
            }
            // Push out along the axis of least overlap and stop motion into the solid.
            const Bounds a = own->bounds();
            const Bounds b = solid->bounds();
            int axis = 0;
            float depth = std::numeric_limits<float>::max();
            // Overlaps of 0.8 on x, 0.1 on y and 1.5 on z push the body 0.1 along y. That is how a
            // body sinking slightly into a floor is lifted rather than shoved sideways.
            for (int k = 0; k < 3; ++k) {
                const float overlap =
                    a.extents[k] + b.extents[k] - std::abs(a.center[k] - b.center[k]);
                if (overlap < depth) {
                    depth = overlap;
                    axis = k;
                }
            }
            const float sign = a.center[axis] >= b.center[axis] ? 1.f : -1.f;
            glm::vec3 push{0.f};
            push[axis] = sign * depth;
            body.transform().SetPosition(body.transform().position() + push);
            // Only speed into the solid is taken away; sliding along it or moving off it goes on.
            if (body.velocity[axis] * sign < 0.f) {
                body.velocity[axis] = 0.f;
            }
        }
    }
}

void Physics::ResolvePointAgainstSolids(Rigidbody& body) {
    Transform& t = body.transform();
    for (Collider* solid : colliders) {
        if (!solid->IsAlive() || solid->isTrigger || solid->attachedRigidbody() != nullptr) {
            continue;
        }
        const glm::vec3 p = t.position();
        const Bounds b = solid->bounds();
        const glm::vec3 lo = b.min();
        const glm::vec3 hi = b.max();
        // The height limits are strict, so a body exactly on top is left alone. One at 1.95 inside
        // a solid with its top at 2 is lifted to 2 and stops falling, while upward speed is kept.
        if (p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z && p.y < hi.y && p.y > lo.y) {
            t.SetPosition({p.x, hi.y, p.z});
            body.velocity.y = std::max(0.f, body.velocity.y);
        }
    }
}

void Physics::Send(Collider& self, Collider& other, bool enter) {
    // Trigger reports reach every component of the collider's object, enabled or not, and the
    // components of the body it belongs to.
    auto notify = [&](GameObject& object) {
        // A handler may add components or destroy the object, so the count and the object's state
        // are read again on each turn.
        for (size_t i = 0; i < object.ComponentCount() && object.IsAlive(); ++i) {
            Component& component = object.ComponentAt(i);
            if (!component.IsAlive()) {
                continue;
            }
            if (enter) {
                component.OnTriggerEnter(other);
            } else {
                component.OnTriggerExit(other);
            }
        }
    };
    GameObject& object = self.gameObject();
    notify(object);
    Rigidbody* body = self.attachedRigidbody();
    // A body on the collider's own object has had its report above and must not get it twice. The
    // body is read after that call because a handler may have destroyed it.
    if (body != nullptr && &body->gameObject() != &object && body->IsAlive()) {
        notify(body->gameObject());
    }
}

// Broad-phase extents are exact only to rounding: a collider leaves the sweep, and a pair is
// passed over, only when they are clearly apart, and Overlaps decides the rest exactly.
constexpr float kSweepMargin = 0.01f;

namespace {

// Whether two boxes may hold a pair that the exact test should see.
bool Near(const glm::vec3& minA, const glm::vec3& maxA, const glm::vec3& minB,
          const glm::vec3& maxB) {
    // Boxes up to 0.02 apart still count as near: one ending at 1 is near one starting at 1.015,
    // but not one starting at 1.03.
    for (int axis = 0; axis < 3; ++axis) {
        if (minA[axis] > maxB[axis] + 2.f * kSweepMargin ||
            minB[axis] > maxA[axis] + 2.f * kSweepMargin) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Only colliders whose extents meet along z, the track's long axis, are tested, and two
// colliders without a body (which never report to each other) are never paired at all. The
// colliders of a body sweep as one box, so that the many parts of the runner cost one sweep
// and no tests among themselves, and each body looks up the colliders without one in their
// index. Pairs come out in the order of the collider list, as a test of every pair would give
// them, so that enter and exit reports keep their order.
void Physics::FindTouchingPairs() {
    // The scene holds still while the pass reads it: one epoch of cached world poses.
    static uint32_t epoch = 0;
    epoch = epoch + 1 == 0 ? 1 : epoch + 1;
    passEpoch = epoch;
    entries.clear();
    members.clear();
    stillEntries.clear();
    bool stillsCame = false;   // or went, or are others than at the last step
    bool stillsMoved = false;  // one of them, since the last step
    // Counted here rather than asked of the lists: this runs over every collider every step.
    const auto colliderCount = static_cast<uint32_t>(colliders.size());
    const size_t seenCount = stillsSeen.size();
    uint32_t entryCount = 0;
    size_t stillCount = 0;
    for (uint32_t i = 0; i < colliderCount; ++i) {
        Collider* collider = colliders[i];
        if (!collider->IsAlive()) {
            continue;
        }
        Rigidbody* body = collider->attachedRigidbody();
        const uint32_t entry = entryCount++;
        if (body != nullptr) {
            members.push_back(entry);
        } else {
            const Transform& t = collider->transform();
            const bool moved = collider->KeepBounds(t, t.WorldIn(epoch));
            stillsCame =
                stillsCame || stillCount >= seenCount || stillsSeen[stillCount] != collider;
            stillsMoved = stillsMoved || moved;
            stillEntries.push_back(entry);
            ++stillCount;
        }
        entries.push_back(
            {collider, body, collider->keptBounds, i, collider->isTrigger, body == nullptr});
    }
    if (stillsCame || stillCount != seenCount) {
        stillsSeen.clear();
        for (const uint32_t entry : stillEntries) {
            stillsSeen.push_back(entries[entry].collider);
        }
        IndexStills(true);
    } else if (stillsMoved) {
        IndexStills(false);
    }
    groups.clear();
    moving.clear();
    const auto withBody = static_cast<uint32_t>(members.size());
    for (uint32_t begin = 0, end = 0; begin < withBody; begin = end) {
        Rigidbody& body = *entries[members[begin]].body;
        for (end = begin + 1; end < withBody && entries[members[end]].body == &body; ++end) {
        }
        moving.push_back(static_cast<uint32_t>(groups.size()));
        const Transform& bodyTransform = body.transform();
        const glm::vec3 at = bodyTransform.WorldIn(epoch).translation;
        Rigidbody::KeptGroup& kept = body.kept;
        if (MovedWithBody(begin, end, body)) {
            const glm::vec3 shift = at - kept.from;
            // So are each collider's: their poses need not be worked out for the broad phase.
            for (uint32_t k = begin; k < end; ++k) {
                Entry& entry = entries[members[k]];
                const Bounds& then = kept.members[k - begin].bounds;
                entry.bounds = {then.center + shift, then.extents};
                entry.bounded = true;
            }
            groups.push_back({begin, end, kept.min + shift, kept.max + shift,
                              kept.triggerMin + shift, kept.triggerMax + shift});
            continue;
        }
        for (uint32_t k = begin; k < end; ++k) {
            BoundsOf(members[k]);
        }
        AddGroup(begin, end);
        const Group& group = groups.back();
        kept.members.clear();
        for (uint32_t k = begin; k < end; ++k) {
            const Entry& entry = entries[members[k]];
            kept.members.push_back({entry.collider, entry.isTrigger, entry.bounds});
        }
        kept.at = Transform::Now();
        kept.shapeStamp = bodyTransform.ShapeStamp();
        kept.from = at;
        kept.min = group.min;
        kept.max = group.max;
        kept.triggerMin = group.triggerMin;
        kept.triggerMax = group.triggerMax;
    }
    SortNearlySorted(moving,
                     [&](uint32_t a, uint32_t b) { return groups[a].min.z < groups[b].min.z; });
    activeMoving.clear();
    foundPairs.clear();
    for (const uint32_t index : moving) {
        const Group& next = groups[index];
        Sweep(activeMoving, next);
        activeMoving.push_back(index);
        TestStills(next);
    }
    std::sort(foundPairs.begin(), foundPairs.end());
    for (const uint64_t key : foundPairs) {
        touching.push_back(
            {Ref<Collider>(colliders[key >> 32]), Ref<Collider>(colliders[key & 0xffffffffu])});
    }
}

// The orders hold places in stillEntries, not entry numbers, which shift when colliders with a
// body come or go. Without a rebuild the last order is the starting point for the sort, and both
// sorts are needed as a long collider may start early yet end late.
void Physics::IndexStills(bool rebuild) {
    const auto count = static_cast<uint32_t>(stillEntries.size());
    if (rebuild) {
        stillsByMinZ.clear();
        stillsByMaxZ.clear();
        for (uint32_t place = 0; place < count; ++place) {
            stillsByMinZ.push_back(place);
            stillsByMaxZ.push_back(place);
        }
    }
    const auto minZ = [&](uint32_t place) { return entries[stillEntries[place]].bounds.min().z; };
    const auto maxZ = [&](uint32_t place) { return entries[stillEntries[place]].bounds.max().z; };
    SortNearlySorted(stillsByMinZ, [&](uint32_t a, uint32_t b) { return minZ(a) < minZ(b); });
    SortNearlySorted(stillsByMaxZ, [&](uint32_t a, uint32_t b) { return maxZ(a) < maxZ(b); });
    sortedMinZ.clear();
    sortedMaxZ.clear();
    for (uint32_t k = 0; k < count; ++k) {
        sortedMinZ.push_back(minZ(stillsByMinZ[k]));
        sortedMaxZ.push_back(maxZ(stillsByMaxZ[k]));
    }
}

void Physics::AddGroup(uint32_t begin, uint32_t end) {
    // The boxes start inside out, so the first collider sets them. A group without triggers keeps
    // an inside-out trigger box, which Near finds close to nothing.
    constexpr glm::vec3 kEmptyMin{std::numeric_limits<float>::max()};
    constexpr glm::vec3 kEmptyMax{std::numeric_limits<float>::lowest()};
    Group group{begin, end, kEmptyMin, kEmptyMax, kEmptyMin, kEmptyMax};
    for (uint32_t k = begin; k < end; ++k) {
        const Entry& entry = entries[members[k]];
        const glm::vec3 min = entry.bounds.min();
        const glm::vec3 max = entry.bounds.max();
        group.min = glm::min(group.min, min);
        group.max = glm::max(group.max, max);
        if (entry.isTrigger) {
            group.triggerMin = glm::min(group.triggerMin, min);
            group.triggerMax = glm::max(group.triggerMax, max);
        }
    }
    groups.push_back(group);
}

// Whether the body's colliders are those the kept boxes came from, unchanged, and neither they
// nor anything between them and the body moved since, while the body itself moved without
// turning: then the kept boxes, moved along with the body, hold their bounds but for rounding
// (which the broad phase's margin covers), and so do the colliders' own kept boxes.
bool Physics::MovedWithBody(uint32_t begin, uint32_t end, const Rigidbody& body) const {
    const Rigidbody::KeptGroup& kept = body.kept;
    const Transform& bodyTransform = body.transform();
    if (kept.at == 0 || kept.members.size() != end - begin ||
        kept.shapeStamp != bodyTransform.ShapeStamp()) {
        return false;
    }
    // Colliders on children of one object share their way up to the body: it is walked once.
    const Transform* known = nullptr;
    // Held here: the calls below could, for all the compiler knows, move the lists.
    const Entry* const listed = entries.data();
    const uint32_t* const run = members.data() + begin;
    const Rigidbody::KeptGroup::Member* const then = kept.members.data();
    const uint64_t since = kept.at;
    for (uint32_t k = 0; k < end - begin; ++k) {
        const Entry& entry = listed[run[k]];
        const Rigidbody::KeptGroup::Member& member = then[k];
        const Collider& collider = *entry.collider;
        const Transform& t = collider.transform();
        if (member.collider != &collider || member.isTrigger != entry.isTrigger ||
            collider.keptWorldStamp == 0 || !SameBits(collider.center, collider.keptCenter) ||
            !SameBits(collider.Dimensions(), collider.keptDimensions) ||
            !t.UnchangedSince(since, bodyTransform, known)) {
            return false;
        }
        if (&t != &bodyTransform) {
            known = t.parent();
        }
    }
    return true;
}

// Works out the bounds at most once a pass, on first demand. The reference points into entries,
// which must not grow while it is held.
const Bounds& Physics::BoundsOf(uint32_t entry) {
    Entry& seen = entries[entry];
    if (!seen.bounded) {
        const Transform& t = seen.collider->transform();
        seen.collider->KeepBounds(t, t.WorldIn(passEpoch));
        seen.bounds = seen.collider->keptBounds;
        seen.bounded = true;
    }
    return seen.bounds;
}

void Physics::Sweep(std::vector<uint32_t>& active, const Group& next) {
    for (size_t k = 0; k < active.size();) {
        const Group& other = groups[active[k]];
        // Groups arrive by rising near end, so one that ends before this one starts also ends
        // before all later ones and can go for good. The last active group takes its place, and k
        // stays put so that this one is tested too.
        if (other.max.z + kSweepMargin < next.min.z) {
            active[k] = active.back();
            active.pop_back();
            continue;
        }
        TestGroups(other, next);
        ++k;
    }
}

void Physics::TestGroups(const Group& first, const Group& second) {
    // A pair needs a trigger on at least one side, so the triggers of each group are held against
    // the whole of the other. Two groups of solids stop here.
    if (!Near(first.triggerMin, first.triggerMax, second.min, second.max) &&
        !Near(first.min, first.max, second.triggerMin, second.triggerMax)) {
        return;
    }
    for (uint32_t i = first.begin; i < first.end; ++i) {
        for (uint32_t j = second.begin; j < second.end; ++j) {
            TestCandidate(members[i], members[j]);
        }
    }
}

// Those whose far end lies behind the body's box and those whose near end lies ahead of it
// are passed over: whichever of the two is the larger share, by one binary search.
void Physics::TestStills(const Group& group) {
    const float from = group.min.z - 2.f * kSweepMargin;
    const float to = group.max.z + 2.f * kSweepMargin;
    const auto count = static_cast<size_t>(sortedMinZ.size());
    const auto ahead = static_cast<size_t>(
        sortedMinZ.end() - std::upper_bound(sortedMinZ.begin(), sortedMinZ.end(), to));
    const auto behind = static_cast<size_t>(
        std::lower_bound(sortedMaxZ.begin(), sortedMaxZ.end(), from) - sortedMaxZ.begin());
    // With 500 colliders, 300 of them ahead and 100 behind, walking the near ends visits 200 where
    // walking the far ends would visit 400. The 100 behind are among those 200, and TestStill
    // turns them away.
    if (ahead >= behind) {
        for (size_t k = 0; k < count - ahead; ++k) {
            TestStill(group, stillEntries[stillsByMinZ[k]]);
        }
    } else {
        for (size_t k = behind; k < count; ++k) {
            TestStill(group, stillEntries[stillsByMaxZ[k]]);
        }
    }
}

void Physics::TestStill(const Group& group, uint32_t entry) {
    const Entry& still = entries[entry];
    // A solid collider only ever pairs with a trigger.
    const bool trigger = still.isTrigger;
    // A trigger can pair with any collider of the body and is held against the whole box; a solid
    // is held against the triggers' box alone.
    if (!Near(trigger ? group.min : group.triggerMin, trigger ? group.max : group.triggerMax,
              still.bounds.min(), still.bounds.max())) {
        return;
    }
    for (uint32_t i = group.begin; i < group.end; ++i) {
        TestCandidate(members[i], entry);
    }
}

void Physics::TestCandidate(uint32_t firstEntry, uint32_t secondEntry) {
    const Entry& first = entries[firstEntry];
    const Entry& second = entries[secondEntry];
    if (!(first.isTrigger || second.isTrigger) || first.body == second.body) {
        return;
    }
    const Bounds& firstBounds = BoundsOf(firstEntry);
    const Bounds& secondBounds = BoundsOf(secondEntry);
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(firstBounds.center[axis] - secondBounds.center[axis]) >
            firstBounds.extents[axis] + secondBounds.extents[axis] + kSweepMargin) {
            return;
        }
    }
    // The collider earlier in the list goes first, as the exact test is not symmetric.
    const bool inOrder = first.index < second.index;
    const uint32_t a = inOrder ? firstEntry : secondEntry;
    const uint32_t b = inOrder ? secondEntry : firstEntry;
    if (Overlaps(entries[a].collider->KeptShape(passEpoch),
                 entries[b].collider->KeptShape(passEpoch))) {
        foundPairs.push_back((static_cast<uint64_t>(entries[a].index) << 32) | entries[b].index);
    }
}

void Physics::ReportTriggers() {
    std::swap(touching, touchingBefore);
    touching.clear();
    FindTouchingPairs();
    // Most steps touch what the last one touched, and then there is nothing to report. The
    // pairs just found are all alive, so naming the same colliders is being the same pair.
    if (touching.size() == touchingBefore.size() &&
        std::equal(touching.begin(), touching.end(), touchingBefore.begin(),
                   [](const Pair& now, const Pair& before) {
                       return now.a.NamesSame(before.a) && now.b.NamesSame(before.b);
                   })) {
        return;
    }
    // Reports can change the scene, so they run after the scan, each pair checked again.
    for (size_t i = 0; i < touching.size(); ++i) {
        const Pair pair = touching[i];
        if (std::find(touchingBefore.begin(), touchingBefore.end(), pair) == touchingBefore.end() &&
            pair.a && pair.b) {
            Send(*pair.a, *pair.b, true);
            if (pair.a && pair.b) {
                Send(*pair.b, *pair.a, true);
            }
        }
    }
    for (size_t i = 0; i < touchingBefore.size(); ++i) {
        const Pair pair = touchingBefore[i];
        if (std::find(touching.begin(), touching.end(), pair) == touching.end() && pair.a &&
            pair.b && pair.a->isActiveAndEnabled() && pair.b->isActiveAndEnabled()) {
            Send(*pair.a, *pair.b, false);
            if (pair.a && pair.b) {
                Send(*pair.b, *pair.a, false);
            }
        }
    }
}

void Physics::Step(float dt) {
    MoveBodies(dt);
    ReportTriggers();
}

}  // namespace sw
