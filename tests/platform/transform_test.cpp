#include "platform/transform.hpp"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtx/string_cast.hpp>

#include "platform/engine.hpp"

namespace sw {
namespace {

constexpr float kTolerance = 1e-4f;

// Measures the length of the difference, not each component on its own. It returns an
// AssertionResult so that EXPECT_TRUE prints both vectors instead of just "false".
testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected,
                              float tolerance = kTolerance) {
    if (glm::distance(actual, expected) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << glm::to_string(actual) << " is not near " << glm::to_string(expected);
}

// q and -q are the same rotation.
testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected) {
    // The dot product of two unit quaternions is the cosine of half the angle between the
    // rotations: 1 for the same one, -1 when the sign is flipped, which the inner abs folds away.
    // Near 1 the cosine is flat, so this tolerance lets through about 1.6 degrees; SameAngles, at
    // 0.01 degrees, is the finer check.
    if (std::abs(std::abs(glm::dot(actual, expected)) - 1.f) <= kTolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << glm::to_string(actual) << " is not the rotation " << glm::to_string(expected);
}

// Each angle against the expected one, taking 0 and 360 as the same.
testing::AssertionResult SameAngles(const glm::vec3& actual, const glm::vec3& expected) {
    for (int i = 0; i < 3; ++i) {
        const float gap = std::abs(actual[i] - expected[i]);
        // 359.995 against 0 has a gap of 359.995, but 360 - gap is 0.005, so they match. Both
        // angles must lie within 0 to 360: with a gap of more than a full turn, 360 - gap is
        // negative and would pass as a match.
        if (std::min(gap, 360.f - gap) > 1e-2f) {
            return testing::AssertionFailure()
                   << glm::to_string(actual) << " are not the angles " << glm::to_string(expected);
        }
    }
    return testing::AssertionSuccess();
}

TEST(EulerTest, AnglesComeBackInZeroTo360) {
    struct Case {
        glm::vec3 in;
        glm::vec3 out;
    };
    // The straight down and up rows show which way z counts. At x = 90 it turns against y, so y 30
    // and z 20 give 30 - 20 = 10; at x = 270 it turns with y and gives 30 + 20 = 50. In both, z
    // reads 0.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{370, 720, -10}, {10, 0, 350}},
        {{10, 90, 20}, {10, 90, 20}},
        {{0, 90, 0}, {0, 90, 0}},
        {{-20, 90, 0}, {340, 90, 0}},
        {{45, 180, 270}, {45, 180, 270}},
        // Past straight up the same rotation reads with x folded back and y, z half turned.
        {{120, 0, 0}, {60, 180, 180}},
        // Straight down or up: y and z turn about the same axis and all of it lands in y.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{270, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(glm::to_string(c.in));
        // The quaternion keeps no trace of the angles it was made from, so many triples come back
        // as one. The range checks below hold for whichever triple that is.
        const glm::vec3 out = EulerFromQuat(QuatFromEuler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(out[i], 0.f);
            EXPECT_LT(out[i], 360.f);
        }
        EXPECT_TRUE(SameAngles(out, c.out));
        // Where the numbers change on the way, as 120, 0, 0 does into 60, 180, 180, they must
        // still describe the rotation that went in.
        EXPECT_TRUE(SameRotation(QuatFromEuler(out), QuatFromEuler(c.in)));
    }
}

// Turns real vectors, because a round trip cannot tell the order of the turns: two conversions
// that shared a wrong order would still agree. For 0, 90, 90 the right axis goes to up under z,
// and y leaves it there; with y first it would end at 0, 0, -1.
TEST(EulerTest, AnglesTurnZThenXThenY) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 axis;
        glm::vec3 turned;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll left
        // z first, then y: right rolls up and stays up under the yaw.
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
        // x first, then y: up pitches forward, then yaws to the right.
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(glm::to_string(c.euler));
        EXPECT_TRUE(Near(QuatFromEuler(c.euler) * c.axis, c.turned));
    }
}

TEST(EulerTest, JustBelowZeroWrapsToZeroNot360) {
    // Adding 360 to -1e-6 gives 360 itself in a float, since floats of that size are about 3e-5
    // apart. A plain "add 360 if negative" would therefore break the rule that angles stay below
    // 360.
    const glm::vec3 out = EulerFromQuat(QuatFromEuler({0.f, -1e-6f, 0.f}));
    EXPECT_LT(out.y, 360.f);
    EXPECT_TRUE(SameAngles(out, {0, 0, 0}));
}

class TransformTest : public ::testing::Test {
protected:
    // Without a parent the object is made at the root of the hierarchy, where local and world
    // values are the same.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return engine.CreateGameObject(name, parent).transform();
    }

    // Moved, turned a quarter about y and scaled by 2.
    Transform& MakeParent(const char* name) {
        Transform& t = Make(name);
        t.localPosition = {10.f, 0.f, 0.f};
        t.localRotation = QuatFromEuler({0.f, 90.f, 0.f});
        t.localScale = glm::vec3(2.f);
        return t;
    }

    MemoryPrefsStorage storage;
    Engine engine{42, storage};
};

TEST_F(TransformTest, WorldValuesComposeThroughTheParents) {
    Transform& parent = MakeParent("Parent");
    Transform& child = Make("Child", &parent);
    child.localPosition = {0.f, 0.f, 1.f};
    child.localRotation = QuatFromEuler({0.f, 90.f, 0.f});
    child.localScale = {1.f, 3.f, 1.f};
    Transform& grandchild = Make("Grandchild", &child);
    // Traced up to the world: scaled by the child to 0, 3, 1, turned to 1, 3, 0 and moved to 1, 3,
    // 1; then doubled by the parent to 2, 6, 2, turned to 2, 6, -2 and moved by 10 to 12, 6, -2.
    grandchild.localPosition = {0.f, 1.f, 1.f};

    // The parent's quarter turn sends local +z to world +x, doubled.
    EXPECT_TRUE(Near(child.position(), {12.f, 0.f, 0.f}));
    // The two quarter turns add up to 180 degrees, while localEulerAngles below still reads the
    // child's own 90.
    EXPECT_TRUE(SameRotation(child.rotation(), QuatFromEuler({0.f, 180.f, 0.f})));
    EXPECT_TRUE(Near(child.lossyScale(), {2.f, 6.f, 2.f}));
    EXPECT_TRUE(SameAngles(child.eulerAngles(), {0.f, 180.f, 0.f}));
    EXPECT_TRUE(SameAngles(child.localEulerAngles(), {0.f, 90.f, 0.f}));
    EXPECT_TRUE(Near(child.forward(), {0.f, 0.f, -1.f}));
    EXPECT_TRUE(Near(child.right(), {-1.f, 0.f, 0.f}));
    EXPECT_TRUE(Near(child.up(), {0.f, 1.f, 0.f}));
    // Up 1 * 3 * 2 and forward (now -z) 1 * 2.
    EXPECT_TRUE(Near(grandchild.position(), {12.f, 6.f, -2.f}));

    const glm::vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}};
    for (const glm::vec3& local : points) {
        // Going back means undoing move, turn and scale of each level in reverse order. The uneven
        // scale of the child and the turns make a wrong order show.
        const glm::vec3 world = grandchild.TransformPoint(local);
        EXPECT_TRUE(Near(grandchild.InverseTransformPoint(world), local));
    }
    // A direction takes the turns alone: the result has length 1 although the scale above is 2,
    // and no position is added.
    EXPECT_TRUE(Near(grandchild.TransformDirection({0, 0, 1}), {0, 0, -1}));
}

// World values are kept between calls; whatever changes above (a local field written
// directly, a parent changed, a value changed and changed back) must give what working them out
// afresh gives, bit for bit. TransformPoint is never kept, so it is the reference.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    Transform& root = MakeParent("Root");
    Transform& middle = Make("Middle", &root);
    middle.localPosition = {0.f, 1.f, 0.f};
    Transform& leaf = Make("Leaf", &middle);
    leaf.localPosition = {0.f, 0.f, 2.f};
    Transform& other = MakeParent("Other");
    other.localRotation = QuatFromEuler({30.f, 0.f, 0.f});

    // Reads the parents anew on each call, as the test moves transforms between them. The formulas
    // cover a leaf with one or two ancestors; a deeper chain would need one more factor for each
    // level.
    const auto expectFresh = [&](const char* after) {
        SCOPED_TRACE(after);
        const Transform& up = *leaf.parent();
        EXPECT_EQ(leaf.position(), up.TransformPoint(leaf.localPosition));
        // The products grouped from the root down, as the working-out groups them.
        const Transform* top = up.parent();
        // The grouping matters because float products round differently when grouped differently,
        // and EXPECT_EQ on quaternions allows no difference.
        EXPECT_EQ(leaf.rotation(),
                  top == nullptr ? up.localRotation * leaf.localRotation
                                 : (top->localRotation * up.localRotation) * leaf.localRotation);
        EXPECT_EQ(leaf.lossyScale(), top == nullptr
                                         ? up.localScale * leaf.localScale
                                         : (top->localScale * up.localScale) * leaf.localScale);
    };
    expectFresh("first asked");
    // The answers must not depend on having been asked for: this call may be served from the kept
    // values, and has to give the same bits.
    expectFresh("asked again, nothing changed");
    leaf.localPosition.x += 1.f;
    expectFresh("the leaf moved by its field");
    leaf.localRotation = QuatFromEuler({20.f, 0.f, 0.f});
    expectFresh("the leaf turned");
    leaf.localScale = glm::vec3(0.5f);
    expectFresh("the leaf scaled");
    root.localPosition.y += 3.f;
    expectFresh("the root moved by its field");
    middle.localRotation = QuatFromEuler({0.f, 0.f, 45.f});
    expectFresh("the middle turned");
    const glm::vec3 before = leaf.position();
    root.localScale = glm::vec3(5.f);
    // Asking here has the position worked out for scale 5. Without it the check after the change
    // back could pass on a value kept from before, with the change never noticed.
    EXPECT_NE(leaf.position(), before);
    root.localScale = glm::vec3(2.f);
    EXPECT_EQ(leaf.position(), before) << "changed and changed back";
    expectFresh("changed and changed back");
    // With false the local values stay, so the leaf's world values change although neither the
    // leaf nor its link to the middle was touched.
    middle.SetParent(&other, false);
    expectFresh("the middle moved to another parent");
    other.localPosition = {0.f, 0.f, -7.f};
    expectFresh("the new parent moved");
    // Now the leaf sits right under a root, so expectFresh takes its branch without a second
    // ancestor.
    leaf.SetParent(&root, false);
    expectFresh("the leaf moved up");
    root.localRotation = QuatFromEuler({0.f, 10.f, 0.f});
    expectFresh("the root turned");
}

// One change to the transforms of a test, named for the failure message.
struct ChangeStep {
    const char* change;
    std::function<void()> make;
};

// A read pass looks at each transform above once; a change between passes, anywhere on the way
// up, must show in the next pass, bit for bit, to every child asked about.
TEST_F(TransformTest, ReadPassesSeeEveryChangeMadeBeforeThem) {
    Transform& root = MakeParent("Root");
    Transform& middle = Make("Middle", &root);
    middle.localPosition = {0.f, 1.f, 0.f};
    Transform& first = Make("First", &middle);
    first.localPosition = {0.f, 0.f, 2.f};
    Transform& second = Make("Second", &middle);
    second.localPosition = {1.f, 0.f, 0.f};
    Transform& other = MakeParent("Other");
    const ChangeStep steps[] = {
        {"nothing yet", [] {}},
        {"nothing changed", [] {}},
        {"the root moved", [&] { root.localPosition.y += 3.f; }},
        {"the middle turned",
         [&] {
             middle.localRotation = QuatFromEuler({0.f, 0.f, 45.f});
         }},
        {"the root scaled", [&] { root.localScale = glm::vec3(5.f); }},
        {"one child moved", [&] { second.localPosition.z -= 1.f; }},
        {"the middle moved to another parent", [&] { middle.SetParent(&other, false); }},
        {"the new parent moved",
         [&] {
             other.localPosition = {0.f, 0.f, -7.f};
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        const uint64_t pass = Transform::NewReadPass();
        for (int look = 0; look < 2; ++look) {
            for (const Transform* leaf : {&first, &second}) {
                EXPECT_EQ(leaf->PositionIn(pass), middle.TransformPoint(leaf->localPosition));
            }
        }
        EXPECT_EQ(middle.PositionIn(pass), middle.parent()->TransformPoint(middle.localPosition));
    }
}

// The readers that take one walk up the parents for two values: asked first after each
// change, so that nothing else has brought the kept values up to date, they must give what
// working them out afresh gives, bit for bit, and so must turning by the parent's rotation
// they handed out.
TEST_F(TransformTest, PoseReadersWithOneWalkFollowEveryChangeAbove) {
    Transform& root = MakeParent("Root");
    Transform& middle = Make("Middle", &root);
    middle.localPosition = {0.f, 1.f, 0.f};
    Transform& leaf = Make("Leaf", &middle);
    leaf.localPosition = {0.f, 0.f, 2.f};
    // Read with the other reader, so that neither reads values the other brought up to date.
    Transform& twin = Make("Twin", &middle);
    twin.localPosition = {1.f, 0.f, 0.f};
    twin.localRotation = QuatFromEuler({0.f, 0.f, 15.f});
    Transform& loose = Make("Loose");
    loose.localPosition = {3.f, 4.f, 5.f};
    loose.localRotation = QuatFromEuler({10.f, 20.f, 30.f});
    const glm::quat turn = QuatFromEuler({5.f, 60.f, 0.f});
    const ChangeStep steps[] = {
        {"nothing yet", [] {}},
        {"nothing changed", [] {}},
        {"the leaves moved",
         [&] {
             leaf.localPosition.x += 1.f;
             twin.localPosition.x += 1.f;
         }},
        {"the leaves turned",
         [&] {
             leaf.localRotation = QuatFromEuler({20.f, 0.f, 0.f});
             twin.localRotation = QuatFromEuler({0.f, 0.f, 25.f});
         }},
        {"the parent moved", [&] { middle.localPosition.y -= 2.f; }},
        {"the parent turned",
         [&] {
             middle.localRotation = QuatFromEuler({0.f, 0.f, 45.f});
         }},
        {"the root moved", [&] { root.localPosition.z += 3.f; }},
        {"the root turned",
         [&] {
             root.localRotation = QuatFromEuler({0.f, 10.f, 0.f});
         }},
        {"the root scaled", [&] { root.localScale = glm::vec3(5.f); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        const glm::quat parentTurn = root.localRotation * middle.localRotation;
        const glm::vec3 at = middle.TransformPoint(leaf.localPosition);
        glm::quat seenParentTurn;
        EXPECT_EQ(leaf.PositionAndParentRotation(seenParentTurn), at);
        EXPECT_EQ(seenParentTurn, parentTurn);
        glm::vec3 position;
        glm::quat rotation;
        twin.GetPositionAndRotation(position, rotation);
        EXPECT_EQ(position, middle.TransformPoint(twin.localPosition));
        EXPECT_EQ(rotation, parentTurn * twin.localRotation);
        leaf.SetRotationUnder(seenParentTurn, turn);
        EXPECT_EQ(leaf.localRotation, glm::normalize(glm::inverse(parentTurn) * turn));
    }
    // At the root the values are the local ones and the turn is taken as it is.
    glm::quat none;
    EXPECT_EQ(loose.PositionAndParentRotation(none), loose.localPosition);
    glm::vec3 position;
    glm::quat rotation;
    loose.GetPositionAndRotation(position, rotation);
    EXPECT_EQ(position, loose.localPosition);
    EXPECT_EQ(rotation, loose.localRotation);
    loose.SetRotationUnder(none, turn);
    EXPECT_EQ(loose.localRotation, turn);
}

TEST_F(TransformTest, WorldSettersPlaceTheObjectUnderAnyParent) {
    Transform& parent = MakeParent("Parent");
    Transform& child = Make("Child", &parent);

    // The parent sits at x = 10, turned a quarter and doubled, so the local position has to be
    // -1.5, 1, -4.5: doubled that is -3, 2, -9, turned -9, 2, 3, and moved 1, 2, 3.
    child.SetPosition({1.f, 2.f, 3.f});
    EXPECT_TRUE(Near(child.position(), {1.f, 2.f, 3.f}));
    child.SetEulerAngles({10.f, 20.f, 30.f});
    EXPECT_TRUE(SameAngles(child.eulerAngles(), {10.f, 20.f, 30.f}));
    // The move is along the world axes and in world units. The child is tilted at this point, so a
    // move along its own up axis would change x and z too, and the parent's scale would make 5
    // into 10.
    child.Translate({0.f, 5.f, 0.f});
    EXPECT_TRUE(Near(child.position(), {1.f, 7.f, 3.f}));

    // The target is a world point. Both targets lie at the child's height of 7, so the child turns
    // level and its up axis stays upright.
    child.LookAt({1.f, 7.f, 13.f});
    EXPECT_TRUE(Near(child.forward(), {0.f, 0.f, 1.f}));
    child.LookAt({-9.f, 7.f, 3.f});
    EXPECT_TRUE(Near(child.forward(), {-1.f, 0.f, 0.f}));
    EXPECT_TRUE(Near(child.up(), {0.f, 1.f, 0.f}));
}

TEST_F(TransformTest, AZeroScaleCollapsesInsteadOfBreaking) {
    Transform& flat = Make("Flat");
    flat.localScale = {1.f, 0.f, 1.f};
    // Undoing a scale of 0 would mean 5 / 0. The flattened axis gives 0 instead, and the other two
    // axes come through unharmed.
    const glm::vec3 local = flat.InverseTransformPoint({1.f, 5.f, 2.f});
    EXPECT_TRUE(Near(local, {1.f, 0.f, 2.f}));

    Transform& child = Make("Child");
    child.localScale = {1.f, 4.f, 1.f};
    // Keeping a world scale of 4 under a parent scale of 0 would call for a local scale of 4 / 0.
    // The exact result is left open here; it just has to be finite, so that no infinity spreads
    // into later products.
    child.SetParent(&flat);
    EXPECT_TRUE(std::isfinite(child.localScale.y));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    const glm::vec3 position{1.f, 2.f, 3.f};
    const glm::quat rotation = QuatFromEuler({0.f, 30.f, 0.f});
    const glm::vec3 scale{1.f, 2.f, 4.f};
    for (const bool keepWorld : {true, false}) {
        SCOPED_TRACE(keepWorld ? "keeping the world pose" : "keeping the local values");
        Transform& parent = MakeParent("Parent");
        Transform& child = Make("Child");
        child.localPosition = position;
        child.localRotation = rotation;
        child.localScale = scale;

        child.SetParent(&parent, keepWorld);
        ASSERT_EQ(child.parent(), &parent);
        if (keepWorld) {
            EXPECT_TRUE(Near(child.position(), position));
            EXPECT_TRUE(SameRotation(child.rotation(), rotation));
            EXPECT_TRUE(Near(child.lossyScale(), scale));
            EXPECT_TRUE(Near(child.localScale, scale / 2.f));
        } else {
            // Exact, as the local fields must not be rewritten in this mode. When the world pose
            // is kept they are worked out again, hence the tolerance above.
            EXPECT_EQ(child.localPosition, position);
            EXPECT_EQ(child.localScale, scale);
            // With these numbers: 1, 2, 3 doubled is 2, 4, 6, turned 6, 4, -2, and moved by 10 it
            // is 16, 4, -2.
            EXPECT_TRUE(Near(child.position(), parent.TransformPoint(position)));
            EXPECT_TRUE(SameRotation(child.rotation(), parent.rotation() * rotation));
        }

        // And back out to the root the same way.
        const glm::vec3 worldBefore = child.position();
        // Needed for the mode that keeps local values: at the root the local position becomes the
        // world position, so the child jumps to it.
        const glm::vec3 localBefore = child.localPosition;
        child.SetParent(nullptr, keepWorld);
        EXPECT_EQ(child.parent(), nullptr);
        EXPECT_EQ(parent.childCount(), 0);
        EXPECT_TRUE(Near(child.position(), keepWorld ? worldBefore : localBefore));

        // Both are roots by now, so each is destroyed by itself, and the next pass starts with
        // fresh objects of the same names.
        engine.Destroy(parent.gameObject());
        engine.Destroy(child.gameObject());
    }
}

TEST_F(TransformTest, SetParentRefusesCycles) {
    Transform& a = Make("A");
    Transform& b = Make("B", &a);
    Transform& c = Make("C", &b);
    a.localPosition = {1.f, 0.f, 0.f};

    // C and B lie below A, and A is A itself: any of these moves would close a ring in which
    // walking up the parents has no end. The refusal is silent, so the test can tell it just by
    // the unchanged links.
    a.SetParent(&c);
    a.SetParent(&b);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(a.childCount(), 1);
    EXPECT_EQ(b.childCount(), 1);
    EXPECT_EQ(c.childCount(), 0);
    EXPECT_EQ(a.localPosition, glm::vec3(1.f, 0.f, 0.f)) << "a refused move changes nothing";
}

TEST_F(TransformTest, HierarchyQueries) {
    Transform& root = Make("Root");
    Transform& first = Make("First", &root);
    Transform& second = Make("Second", &root);
    Transform& leaf = Make("Leaf", &second);

    EXPECT_EQ(first.GetSiblingIndex(), 0);
    EXPECT_EQ(second.GetSiblingIndex(), 1);
    EXPECT_EQ(root.GetSiblingIndex(), 0);
    EXPECT_EQ(root.Find("Second"), &second);
    EXPECT_EQ(root.Find("Leaf"), nullptr) << "Find looks at direct children only";
    EXPECT_EQ(&leaf.root(), &root);
    EXPECT_TRUE(leaf.IsChildOf(root));
    // A transform counts as a child of itself, and the line above shows that deeper descendants
    // count as well, not just direct children.
    EXPECT_TRUE(leaf.IsChildOf(leaf));
    EXPECT_FALSE(leaf.IsChildOf(first));

    // Moving keeps the order of the others and appends at the end.
    first.SetParent(&second);
    EXPECT_EQ(root.childCount(), 1);
    EXPECT_EQ(second.GetChild(0), &leaf);
    EXPECT_EQ(second.GetChild(1), &first);
    EXPECT_EQ(first.GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace sw
