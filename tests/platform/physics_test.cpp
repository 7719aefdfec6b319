/*
 * Drives the physics through a real Engine: tests build objects with colliders and bodies, move
 * them, run frames and read what came out. Trigger events are gathered by a logging component,
 * whose counts are compared with positions worked out by hand. Several tests first let the scene
 * run without an event, then change one thing and allow a single frame for it to be noticed.
 * Overlap and raycast queries are asked directly, without a frame. The last tests let gravity act
 * on a body and on a hanging chain, and check where they settle.
 */
#include "platform/physics.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/engine.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

using support::kFrame;

enum class Shape { Box, Sphere, Capsule };

const char* NameOf(Shape shape) {
    switch (shape) {
        case Shape::Box:
            return "box";
        case Shape::Sphere:
            return "sphere";
        case Shape::Capsule:
            return "capsule";
    }
    // Reached only by a value outside the enumerators; it keeps a return on that path.
    return "?";
}

// Unit-sized shapes: a box of side 1, a sphere of radius 0.5, an upright capsule of radius
// 0.5 and height 2. All reach 0.5 from their centre along x.
Collider& AddShape(GameObject& object, Shape shape) {
    // No size is set here, so the expected numbers in the tests rest on the colliders' default
    // dimensions.
    switch (shape) {
        case Shape::Box:
            return object.AddComponent<BoxCollider>();
        case Shape::Sphere:
            return object.AddComponent<SphereCollider>();
        case Shape::Capsule:
            return object.AddComponent<CapsuleCollider>();
    }
    return object.AddComponent<BoxCollider>();
}

// Counts the trigger callbacks its object receives and keeps the collider passed to each. Enters
// and exits share one list, so a check over others covers both kinds. The pointers are not owned
// and are only good while those colliders exist.
class TriggerLog final : public ComponentOf<TriggerLog> {
public:
    int enters = 0;
    int exits = 0;
    std::vector<Collider*> others;

    void OnTriggerEnter(Collider& other) override {
        ++enters;
        others.push_back(&other);
    }
    void OnTriggerExit(Collider& other) override {
        ++exits;
        others.push_back(&other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Frame(kFrame);
        }
    }

    // Declared before the engine that is built with it: members are constructed in this order and
    // destroyed in reverse.
    MemoryPrefsStorage storage;
    Engine engine{42, storage};
};

// Runs 18 combinations: three moving shapes, three trigger shapes, and the collider either on the
// body's own object or on a child. All share the fixture's engine, so each cleans up after itself.
TEST_F(PhysicsTest, AMovingBodyEntersAndExitsATriggerOncePerOverlap) {
    const Shape shapes[] = {Shape::Box, Shape::Sphere, Shape::Capsule};
    for (const Shape movingShape : shapes) {
        for (const Shape triggerShape : shapes) {
            for (const bool colliderOnChild : {true, false}) {
                const std::string label = std::string(NameOf(movingShape)) + " through " +
                                          NameOf(triggerShape) +
                                          (colliderOnChild ? ", collider below the body" : "");
                GameObject& body = engine.CreateGameObject("body");
                body.transform().localPosition = {-3.0625f, 0.f, 0.f};
                Rigidbody& rigidbody = body.AddComponent<Rigidbody>();
                // Kinematic, so the path comes from MovePosition; the falling test leaves this
                // unset and gets gravity instead.
                rigidbody.isKinematic = true;
                TriggerLog& bodyLog = body.AddComponent<TriggerLog>();
                GameObject& shape =
                    colliderOnChild ? engine.CreateGameObject("shape", &body.transform()) : body;
                Collider& moving = AddShape(shape, movingShape);
                // With the collider on the body there is one log under two names. With a child
                // there are two, and both the child and the body above it must hear of the
                // overlap.
                TriggerLog& shapeLog = colliderOnChild ? shape.AddComponent<TriggerLog>() : bodyLog;

                GameObject& volume = engine.CreateGameObject("volume");
                Collider& trigger = AddShape(volume, triggerShape);
                trigger.isTrigger = true;
                TriggerLog& volumeLog = volume.AddComponent<TriggerLog>();

                // Two passes through the volume, in steps of 1/8 that never land on a touch.
                float enteredAt = NAN;
                // NAN equals nothing, itself included, so an event that never came fails the
                // comparison below instead of matching by chance.
                float exitedAt = NAN;
                for (const float direction : {1.f, -1.f}) {
                    for (int i = 1; i <= 49; ++i) {
                        // Touch is at a distance of 1, half a unit from each shape. Step 17 gives
                        // -3.0625 + 2.125 = -0.9375, the first position inside; step 33 gives
                        // 1.0625, the first outside. These values are exact in a float, so they
                        // can be compared with ==. The way back starts at 2.9375 and ends at
                        // -3.0625.
                        const float x = direction * (-3.0625f + 0.125f * static_cast<float>(i));
                        rigidbody.MovePosition({x, 0.f, 0.f});
                        const int entersBefore = volumeLog.enters;
                        const int exitsBefore = volumeLog.exits;
                        engine.Frame(kFrame);
                        // Only the first pass records positions; the return pass would overwrite
                        // them with mirrored ones. It still adds to the counts, which is why two
                        // enters and two exits are expected.
                        if (direction > 0.f && volumeLog.enters > entersBefore) {
                            enteredAt = x;
                        }
                        if (direction > 0.f && volumeLog.exits > exitsBefore) {
                            exitedAt = x;
                        }
                    }
                }
                EXPECT_EQ(enteredAt, -0.9375f) << label;
                EXPECT_EQ(exitedAt, 1.0625f) << label;
                for (TriggerLog* log : {&volumeLog, &shapeLog, &bodyLog}) {
                    EXPECT_EQ(log->enters, 2) << label << ", " << log->gameObject().name;
                    EXPECT_EQ(log->exits, 2) << label << ", " << log->gameObject().name;
                }
                for (Collider* other : volumeLog.others) {
                    // The volume is told of the collider itself, also when that sits on a child
                    // and the Rigidbody is on the parent.
                    EXPECT_EQ(other, &moving) << label;
                }
                for (Collider* other : shapeLog.others) {
                    EXPECT_EQ(other, &trigger) << label;
                }
                engine.Destroy(body);
                engine.Destroy(volume);
            }
        }
    }
}

// An event needs both a Rigidbody on one side and a trigger on one side. Each case takes away one
// of the two while the boxes still pass right through each other.
TEST_F(PhysicsTest, CollidersWithoutABodyOrTriggerNeverReport) {
    struct Case {
        const char* label;
        bool moverHasBody;
        bool moverIsTrigger;
        bool volumeIsTrigger;
    };
    const Case cases[] = {
        {"two static colliders, one a trigger", false, false, true},
        {"two static triggers", false, true, true},
        {"a body's solid collider through a solid one", true, false, false},
    };
    for (const Case& c : cases) {
        GameObject& mover = engine.CreateGameObject("mover");
        mover.transform().localPosition = {-3.f, 0.f, 0.f};
        Collider& moving = mover.AddComponent<BoxCollider>();
        moving.isTrigger = c.moverIsTrigger;
        // Stays null for a static mover, which is then carried by its transform instead of
        // MovePosition.
        Rigidbody* body = nullptr;
        if (c.moverHasBody) {
            body = &mover.AddComponent<Rigidbody>();
            body->isKinematic = true;
        }
        TriggerLog& moverLog = mover.AddComponent<TriggerLog>();
        GameObject& volume = engine.CreateGameObject("volume");
        volume.AddComponent<BoxCollider>().isTrigger = c.volumeIsTrigger;
        TriggerLog& volumeLog = volume.AddComponent<TriggerLog>();

        for (int i = 1; i <= 48; ++i) {
            // Runs from -2.875 to -3 + 0.125 * 48 = 3, through the volume at the origin and out
            // the other side.
            const glm::vec3 at{-3.f + 0.125f * static_cast<float>(i), 0.f, 0.f};
            if (body != nullptr) {
                body->MovePosition(at);
            } else {
                mover.transform().SetPosition(at);
            }
            engine.Frame(kFrame);
        }
        // Proves that the mover made the whole trip; without this, the zero counts would also hold
        // for one that never arrived. In the last case it also shows that a solid box does not
        // stop a kinematic body.
        EXPECT_EQ(mover.transform().position().x, 3.f) << c.label;
        EXPECT_EQ(moverLog.enters + moverLog.exits, 0) << c.label;
        EXPECT_EQ(volumeLog.enters + volumeLog.exits, 0) << c.label;
        engine.Destroy(mover);
        engine.Destroy(volume);
    }
}

// The trigger pass keeps what it worked out of colliders that hold still; whatever moves,
// turns, grows or comes along beside a resting body must still be met at the next step.
TEST_F(PhysicsTest, ARestingBodyMeetsWhatChangesBesideIt) {
    // Handles to what a case may alter. The change functions are plain pointers, made from lambdas
    // without captures, so everything they touch has to come in through here or the engine.
    struct Scene {
        GameObject* holder;
        GameObject* volume;
        BoxCollider* box;
        SphereCollider* corner;  // off the body's corner: their bounds meet, the shapes do not
        GameObject* wall;
        SphereCollider* own;
    };
    struct Case {
        const char* label;
        glm::vec3 volumeSize;
        void (*change)(Engine&, Scene&);
        // Events expected in the one frame after the change. The last case gets 2: a radius of 6
        // reaches both the box, whose near face is at z 5.5, and the corner sphere.
        int enters;
    };
    const Case cases[] = {
        {"the trigger grows",
         {1.f, 1.f, 1.f},
         [](Engine&, Scene& s) {
             // Centred at z 6, a length of 12 spans z 0 to 12 and so reaches into the body's
             // sphere at the origin.
             s.box->size = {1.f, 1.f, 12.f};
         },
         1},
        {"its centre moves",
         {1.f, 1.f, 1.f},
         [](Engine&, Scene& s) {
             // The offset cancels the object's own z of 6 and puts the box on the body, while the
             // transform stays untouched.
             s.box->center = {0.f, 0.f, -6.f};
         },
         1},
        {"it is moved",
         {1.f, 1.f, 1.f},
         [](Engine&, Scene& s) { s.volume->transform().localPosition.z = 0.25f; },
         1},
        {"its parent is moved",
         {1.f, 1.f, 1.f},
         [](Engine&, Scene& s) { s.holder->transform().localPosition.z = -6.f; },
         1},
        {"it turns its length towards the body",
         {12.f, 1.f, 1.f},
         [](Engine&, Scene& s) {
             // The length of 12 lay along x, clear of the body; a quarter turn about y lays it
             // along z, from 0 to 12.
             s.volume->transform().SetLocalEulerAngles({0.f, 90.f, 0.f});
         },
         1},
        {"the trigger off its corner grows",
         {1.f, 1.f, 1.f},
         [](Engine&, Scene& s) { s.corner->radius = 0.7f; },
         1},
        {"a trigger appears on the body",
         {1.f, 1.f, 1.f},
         [](Engine& engine, Scene&) {
             engine.CreateGameObject("newcomer").AddComponent<BoxCollider>().isTrigger = true;
         },
         1},
        {"a wall gives way to a trigger on the body",
         {1.f, 1.f, 1.f},
         [](Engine& engine, Scene& s) {
             // One collider goes as another comes, so a pass that merely compared their number
             // could miss the newcomer.
             engine.Destroy(*s.wall);
             engine.CreateGameObject("newcomer").AddComponent<BoxCollider>().isTrigger = true;
         },
         1},
        {"the body's own collider grows",
         {1.f, 1.f, 1.f},
         [](Engine&, Scene& s) { s.own->radius = 6.f; },
         2},
    };
    for (const Case& c : cases) {
        MemoryPrefsStorage caseStorage;
        // A new engine for each case, so that nothing remembered from the last one can hide or
        // cause an event.
        Engine fresh{42, caseStorage};
        GameObject& body = fresh.CreateGameObject("body");
        body.AddComponent<Rigidbody>().isKinematic = true;
        SphereCollider& own = body.AddComponent<SphereCollider>();
        TriggerLog& log = body.AddComponent<TriggerLog>();
        // Solid colliders along the track around it, for the pass to keep in order.
        GameObject* wall = nullptr;
        for (const float z : {-20.f, -10.f, 10.f, 20.f, 30.f}) {
            wall = &fresh.CreateGameObject("wall");
            wall->transform().localPosition = {0.f, 0.f, z};
            wall->AddComponent<BoxCollider>();
        }
        // A parent for the volume, so that one case can shift it in the world without writing to
        // its own transform.
        GameObject& holder = fresh.CreateGameObject("holder");
        GameObject& volume = fresh.CreateGameObject("volume", &holder.transform());
        volume.transform().localPosition = {0.f, 0.f, 6.f};
        BoxCollider& box = volume.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = c.volumeSize;
        GameObject& cornerObject = fresh.CreateGameObject("corner");
        // The centres are sqrt(0.75² + 0.75²) = 1.06 apart, just over the 1.0 that two radii of
        // 0.5 cover. Growing this one to 0.7 makes the reach 1.2, and they meet.
        cornerObject.transform().localPosition = {0.75f, 0.75f, 0.f};
        SphereCollider& corner = cornerObject.AddComponent<SphereCollider>();
        corner.isTrigger = true;
        // Lets the pass see the scene at rest a few times, so that the change comes after it has
        // had something to keep.
        for (int i = 0; i < 3; ++i) {
            fresh.Frame(kFrame);
        }
        // The corner's bounds already overlap the body's here, so this also checks that bounds
        // alone raise no event.
        ASSERT_EQ(log.enters, 0) << c.label;
        // wall is the last one from the loop, at z 30, too far away to matter to the body itself.
        Scene scene{&holder, &volume, &box, &corner, wall, &own};
        c.change(fresh, scene);
        fresh.Frame(kFrame);
        EXPECT_EQ(log.enters, c.enters) << c.label;
    }
}

// A body's colliders move with it as one box while none of them moves on the body; one that
// moves, turns or grows on a running body must still be met at the next step.
// A sphere running at a box's corner is within the box's bounds for some steps before it
// touches: each of those steps must test the sphere where it is then, also when it rides below
// the body and only the body's pose is looked at by the broad phase.
TEST_F(PhysicsTest, ABodyEntersACornerWhenItsShapeGetsThereNotItsBounds) {
    for (const bool colliderOnChild : {false, true}) {
        SCOPED_TRACE(colliderOnChild ? "collider below the body" : "collider on the body");
        MemoryPrefsStorage caseStorage;
        Engine fresh{42, caseStorage};
        GameObject& body = fresh.CreateGameObject("body");
        Rigidbody& rigidbody = body.AddComponent<Rigidbody>();
        rigidbody.isKinematic = true;
        GameObject& shape =
            colliderOnChild ? fresh.CreateGameObject("shape", &body.transform()) : body;
        shape.AddComponent<SphereCollider>();
        GameObject& volume = fresh.CreateGameObject("volume");
        volume.AddComponent<BoxCollider>().isTrigger = true;
        TriggerLog& log = volume.AddComponent<TriggerLog>();
        // The bounds meet from -1 on; the sphere reaches the corner at -0.5 - 0.5 / sqrt(2).
        float enteredAt = NAN;
        // Stops at the first enter, so enteredAt keeps the position of that step. Without any
        // enter it would end at -0.5, and the count below would fail too.
        for (int i = 1; i <= 24 && log.enters == 0; ++i) {
            const float c = -2.f + 0.0625f * static_cast<float>(i);
            // Equal x and z send the sphere along the diagonal, straight at the box's edge. The
            // touch is at about -0.854: the step at -0.875 is still short of it and the next,
            // -0.8125, is the first inside. The bounds alone would have met three steps sooner, at
            // -1.
            rigidbody.MovePosition({c, 0.f, c});
            fresh.Frame(kFrame);
            enteredAt = c;
        }
        EXPECT_EQ(log.enters, 1);
        EXPECT_EQ(enteredAt, -0.8125f);
    }
}

// Each case changes one thing about a body that is already moving: a part below it, its own
// rotation, a collider's shape, or the set of colliders it carries. The single frame that follows
// must raise exactly one event.
TEST_F(PhysicsTest, ARunningBodyMeetsTriggersWithWhatMovesOnIt) {
    struct Rig {
        GameObject* body;
        GameObject* shoulder;
        GameObject* arm;
        SphereCollider* hand;
    };
    struct Case {
        const char* label;
        void (*change)(Engine&, Rig&);
    };
    const Case cases[] = {
        {"the arm reaches out",
         [](Engine&, Rig& r) {
             // Swings the hand from 3 along x to 3 along z, where the volume stands.
             r.arm->transform().localPosition = {0.f, 0.f, 3.f};
         }},
        {"the shoulder turns",
         [](Engine&, Rig& r) {
             // Turns a parent of the hand only; the arm's local position stays the same, yet the
             // hand ends up at z 3.
             r.shoulder->transform().SetLocalEulerAngles({0.f, -90.f, 0.f});
         }},
        {"the body turns",
         [](Engine&, Rig& r) {
             r.body->transform().SetLocalEulerAngles({0.f, -90.f, 0.f});
         }},
        {"the hand grows", [](Engine&, Rig& r) { r.hand->radius = 4.f; }},
        {"the hand's centre moves",
         [](Engine&, Rig& r) {
             // The centre is relative to the arm at x 3, so the two add up to (0, 0, 3), apart
             // from the body's small drift.
             r.hand->center = {-3.f, 0.f, 3.f};
         }},
        {"a hand is added at the front",
         [](Engine& engine, Rig& r) {
             GameObject& front = engine.CreateGameObject("front", &r.body->transform());
             front.transform().localPosition = {0.f, 0.f, 3.f};
             front.AddComponent<SphereCollider>();
         }},
    };
    for (const Case& c : cases) {
        MemoryPrefsStorage caseStorage;
        Engine fresh{42, caseStorage};
        GameObject& body = fresh.CreateGameObject("body");
        Rigidbody& rigidbody = body.AddComponent<Rigidbody>();
        rigidbody.isKinematic = true;
        TriggerLog& log = body.AddComponent<TriggerLog>();
        body.AddComponent<SphereCollider>();
        GameObject& shoulder = fresh.CreateGameObject("shoulder", &body.transform());
        GameObject& arm = fresh.CreateGameObject("arm", &shoulder.transform());
        // To the side of the body and about 3.5 from the nearest point of the volume: out of reach
        // for a radius of 0.5, within reach for the 4 that one case sets.
        arm.transform().localPosition = {3.f, 0.f, 0.f};
        SphereCollider& hand = arm.AddComponent<SphereCollider>();
        // Ahead of the body, out of the reach of its colliders as they stand.
        GameObject& volume = fresh.CreateGameObject("volume");
        volume.transform().localPosition = {0.f, 0.f, 3.f};
        volume.AddComponent<BoxCollider>().isTrigger = true;
        float x = 0.f;
        // Small steps keep the body running without bringing it nearer to the volume in z, so any
        // later enter is owed to the change.
        for (int i = 0; i < 3; ++i) {
            x += 0.01f;
            rigidbody.MovePosition({x, 0.f, 0.f});
            fresh.Frame(kFrame);
        }
        ASSERT_EQ(log.enters, 0) << c.label;
        Rig rig{&body, &shoulder, &arm, &hand};
        c.change(fresh, rig);
        // The body moves on in the same frame as the change, so the new pose and the altered part
        // have to be taken in together.
        rigidbody.MovePosition({x + 0.01f, 0.f, 0.f});
        fresh.Frame(kFrame);
        EXPECT_EQ(log.enters, 1) << c.label;
    }
}

TEST_F(PhysicsTest, OverlapsFollowTheShapesNotJustTheirBounds) {
    struct Case {
        Shape a;
        glm::vec3 aAt;
        // Turns a about z. At 90 the upright capsule lies along x. At 45 the box has corners 0.707
        // out along x, so a box at 1.15, whose near face is at 0.65, still meets it.
        float aTurnZ;  // degrees
        Shape b;
        glm::vec3 bAt;
        // Spheres offset by 0.7 in x and y are 0.99 apart and overlap, as their radii add up to 1;
        // at 0.8 they are 1.13 apart and do not. A capsule is measured from its inner segment, y
        // -0.5 to 0.5: a sphere at (0.8, 1.3) is 1.13 from the segment's end, too far.
        bool overlap;
    };
    // Every pair's bounds overlap; only some of the shapes do.
    const Case cases[] = {
        {Shape::Sphere, {0.f, 0.f, 0.f}, 0.f, Shape::Sphere, {0.7f, 0.7f, 0.f}, true},
        {Shape::Sphere, {0.f, 0.f, 0.f}, 0.f, Shape::Sphere, {0.8f, 0.8f, 0.f}, false},
        {Shape::Box, {0.f, 0.f, 0.f}, 0.f, Shape::Sphere, {0.8f, 0.8f, 0.f}, true},
        {Shape::Box, {0.f, 0.f, 0.f}, 0.f, Shape::Sphere, {0.9f, 0.9f, 0.f}, false},
        {Shape::Capsule, {0.f, 0.f, 0.f}, 0.f, Shape::Sphere, {0.8f, 0.f, 0.f}, true},
        {Shape::Capsule, {0.f, 0.f, 0.f}, 0.f, Shape::Sphere, {0.8f, 1.3f, 0.f}, false},
        {Shape::Capsule, {0.f, 0.f, 0.f}, 0.f, Shape::Box, {0.9f, 1.4f, 0.f}, false},
        {Shape::Capsule, {0.f, 0.f, 0.f}, 0.f, Shape::Capsule, {0.9f, 1.f, 0.f}, true},
        {Shape::Capsule, {0.f, 0.f, 0.f}, 0.f, Shape::Capsule, {0.9f, 1.5f, 0.f}, false},
        {Shape::Capsule, {0.f, 0.f, 0.f}, 90.f, Shape::Sphere, {1.3f, 0.f, 0.f}, true},
        {Shape::Capsule, {0.f, 0.f, 0.f}, 90.f, Shape::Sphere, {0.f, 1.3f, 0.f}, false},
        {Shape::Box, {0.f, 0.f, 0.f}, 0.f, Shape::Box, {0.9f, 0.9f, 0.9f}, true},
        {Shape::Box, {0.f, 0.f, 0.f}, 45.f, Shape::Box, {0.8f, 0.f, 0.f}, true},
        {Shape::Box, {0.f, 0.f, 0.f}, 45.f, Shape::Box, {1.1f, 1.1f, 0.f}, false},
        {Shape::Box, {0.f, 0.f, 0.f}, 45.f, Shape::Box, {1.15f, 0.f, 0.f}, true},  // a corner just
                                                                                   // reaches in
    };
    for (const Case& c : cases) {
        GameObject& a = engine.CreateGameObject("a");
        a.transform().localPosition = c.aAt;
        a.transform().SetLocalEulerAngles({0.f, 0.f, c.aTurnZ});
        GameObject& b = engine.CreateGameObject("b");
        b.transform().localPosition = c.bAt;
        const Collider& first = AddShape(a, c.a);
        const Collider& second = AddShape(b, c.b);
        const std::string label = std::string(NameOf(c.a)) + " and " + NameOf(c.b) + " at (" +
                                  std::to_string(c.bAt.x) + ", " + std::to_string(c.bAt.y) + ")";
        // No frame has run since the objects were placed, so the answer has to come from the
        // transforms as they stand now.
        EXPECT_EQ(Physics::Overlaps(first, second), c.overlap) << label;
        // The result must not depend on the order of the arguments, which matters as the pairs mix
        // different shapes.
        EXPECT_EQ(Physics::Overlaps(second, first), c.overlap) << label << ", swapped";
        engine.Destroy(a);
        engine.Destroy(b);
    }
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOnTheMaskedLayersWithinReach) {
    struct Placed {
        const char* name;
        Shape shape;
        float z;
        int layer;
    };
    // Made far to near, so that the nearest is not simply the first.
    const Placed placed[] = {
        {"farBox3", Shape::Box, 8.f, 3},
        {"sphere3", Shape::Sphere, 5.f, 3},
        {"capsule5", Shape::Capsule, 3.5f, 5},
        {"wall0", Shape::Box, 2.f, 0},
    };
    for (const Placed& p : placed) {
        GameObject& object = engine.CreateGameObject(p.name);
        object.layer = p.layer;
        object.transform().localPosition = {0.f, 0.f, p.z};
        AddShape(object, p.shape);
    }
    // Its near face would be at 3.5, ahead of sphere3 on the same layer. If inactive objects were
    // hit, the cases with mask 8 would return it.
    GameObject& off = engine.CreateGameObject("inactive3");
    off.layer = 3;
    off.transform().localPosition = {0.f, 0.f, 4.f};
    AddShape(off, Shape::Box);
    off.SetActive(false);

    struct Case {
        // Bit n selects layer n, so 8 | (1 << 5) takes layers 3 and 5, and 0 selects none.
        int mask;
        // The limit is inclusive: sphere3 is first met at 5 - 0.5 = 4.5 and is found with a reach
        // of 4.5, but not with 4.
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const Case cases[] = {
        {~0, 100.f, "wall0", 1.5f},       {8, 100.f, "sphere3", 4.5f},  // mask 8 is layer 3 alone
        {8, 4.5f, "sphere3", 4.5f},       {8, 4.f, nullptr, 0.f},
        {1 << 5, 100.f, "capsule5", 3.f}, {8 | (1 << 5), 100.f, "capsule5", 3.f},
        {1 << 1, 100.f, nullptr, 0.f},    {0, 100.f, nullptr, 0.f},
    };
    const Ray ray{{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}};
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = engine.physics.Raycast(ray, c.maxDistance, c.mask, hit);
        const std::string label =
            "mask " + std::to_string(c.mask) + " within " + std::to_string(c.maxDistance);
        // Stops here on a mismatch, because the checks below read the hit and the expected name,
        // which are only there when something was found.
        ASSERT_EQ(found, c.expected != nullptr) << label;
        if (found) {
            EXPECT_EQ(hit.collider->gameObject().name, c.expected) << label;
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << label;
            // The ray starts at the origin with a direction of length 1 along z, so the point hit
            // is simply (0, 0, distance).
            EXPECT_NEAR(glm::length(hit.point - glm::vec3(0.f, 0.f, c.distance)), 0.f, 1e-4f)
                << label;
        }
    }
}

TEST_F(PhysicsTest, AFallingBodyComesToRestOnASolidBox) {
    struct Case {
        Shape shape;
        // Half the shape's height above the floor's top: 0.5 + 0.5 for box and sphere, 0.5 + 1 for
        // the capsule.
        float restingY;  // the floor's top is at 0.5
    };
    const Case cases[] = {{Shape::Box, 1.f}, {Shape::Sphere, 1.f}, {Shape::Capsule, 1.5f}};
    GameObject& floor = engine.CreateGameObject("floor");
    // Has no Rigidbody, so it stays put while the bodies land on it; a height of 1 about the
    // origin puts its top at 0.5.
    floor.AddComponent<BoxCollider>().size = {10.f, 1.f, 10.f};
    for (const Case& c : cases) {
        GameObject& faller = engine.CreateGameObject("faller");
        faller.transform().localPosition = {0.f, 5.f, 0.f};
        AddShape(faller, c.shape);
        Rigidbody& body = faller.AddComponent<Rigidbody>();
        RunFrames(30);
        // Shows that gravity acted at all, before the body is given time to land.
        EXPECT_LT(faller.transform().position().y, 4.f) << NameOf(c.shape) << " fell";
        RunFrames(150);
        // Looks at every frame of the rest period, not just the last, so slow sinking or bouncing
        // shows up. The asserts leave at the first bad frame instead of reporting up to 120.
        for (int i = 0; i < 120; ++i) {
            engine.Frame(kFrame);
            ASSERT_NEAR(faller.transform().position().y, c.restingY, 0.01f) << NameOf(c.shape);
            ASSERT_NEAR(body.velocity.y, 0.f, 0.2f) << NameOf(c.shape);
        }
        // Exact on purpose: a straight drop onto a flat floor must not push the body sideways at
        // all.
        EXPECT_EQ(faller.transform().position().x, 0.f);
        engine.Destroy(faller);
    }
}

TEST_F(PhysicsTest, LinkedSegmentsKeepTheirLengthAndHangFromTheirAnchor) {
    GameObject& anchor = engine.CreateGameObject("anchor");
    anchor.transform().localPosition = {0.5f, 2.f, 0.f};
    LinkedSegments& rope = anchor.AddComponent<LinkedSegments>();
    rope.segmentCount = 8;
    rope.segmentLength = 0.1f;
    // The points are read only after a frame has run. Eight segments have nine ends, and the size
    // is asserted before front() and back() are used.
    engine.Frame(kFrame);
    ASSERT_EQ(rope.points.size(), 9u);

    auto checkLinks = [&](float tolerance, const std::string& when) {
        // Compared exactly: the first point is pinned to the anchor and has no share in the
        // tolerance given to the links.
        EXPECT_EQ(rope.points.front(), anchor.transform().position()) << when;
        for (size_t i = 1; i < rope.points.size(); ++i) {
            EXPECT_NEAR(glm::length(rope.points[i] - rope.points[i - 1]), rope.segmentLength,
                        tolerance)
                << when << ", link " << i;
        }
    };
    // Swung along a circle, then left to settle.
    for (int frame = 0; frame < 240; ++frame) {
        // Frame 0 gives (0.5, 2, 0), where the anchor already is, so the swing starts without a
        // jump. After that it moves about 0.025 a frame, a quarter of a link, for nearly two
        // turns.
        const float angle = static_cast<float>(frame) * 0.05f;
        anchor.transform().localPosition = {0.5f * std::cos(angle), 2.f, 0.5f * std::sin(angle)};
        engine.Frame(kFrame);
        checkLinks(0.02f, "swinging, frame " + std::to_string(frame));
    }
    RunFrames(600);
    // Ten times tighter than while swinging, since the anchor has stood still for 600 frames.
    checkLinks(0.002f, "settled");
    const glm::vec3 tip = rope.points.back() - anchor.transform().position();
    // Hanging straight, 8 links of 0.1 put the tip 0.8 below the anchor; the next check holds it
    // directly underneath.
    EXPECT_NEAR(tip.y, -0.8f, 0.01f);
    EXPECT_NEAR(std::hypot(tip.x, tip.z), 0.f, 0.01f);
}

}  // namespace
}  // namespace sw
