/*
 * Checks which segments of a bomb's rope burn, hide or change colour as the time left moves and
 * time is picked up. ShowRemaining puts the spark on a segment, and burnt flags are read straight
 * after it. Colours are animated, so tests let frames run before they read one. A segment's first
 * burn hides it at once, so a test of the black-then-fade sequence has to burn it, bring it back
 * and burn it again. The last test repeats the pickup check on the runner's own bomb.
 */
#include "bomb/orvex_rope.hpp"

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "../runner/run_fixture.hpp"
#include "fuse_bench.hpp"
#include "platform/engine.hpp"

namespace sw {
namespace {

using test_scene::FuseBench;
using test_scene::kRopeColor;

constexpr glm::vec4 kGreen{0.f, 1.f, 0.f, 1.f};
constexpr glm::vec4 kBlack{0.f, 0.f, 0.f, 1.f};
// Alpha is zero here, so a segment that has reached this colour has also become transparent.
constexpr glm::vec4 kAsh{0.5f, 0.5f, 0.5f, 0.f};
// Length of one colour change. Waits add a little to it (0.18 + 0.02 s) so that the last frame of
// the change has run before the colour is read.
constexpr float kColorSeconds = 0.18f;

// Takes the distance over all four channels, so a wrong alpha fails as a wrong hue does; the
// tolerance absorbs rounding in the animation.
void ExpectColor(const glm::vec4& actual, const glm::vec4& expected, const char* what) {
    EXPECT_LT(glm::distance(actual, expected), 1e-4f) << what;
}

// With segments worth one second each, the spark's index is the whole part of the time left, held
// within 0 to 29.
struct SparkCase {
    float remaining;
    int spark;
};

class SparkTest : public ::testing::TestWithParam<SparkCase> {};

// Everything beyond the spark is burnt and hidden at once (the first burn has no animation),
// the spark segment and those below it are shown.
TEST_P(SparkTest, BurnsTheSegmentsBeyondTheSpark) {
    FuseBench bench(30, 1.f);
    bench.ShowRemaining(GetParam().remaining);
    const int spark = GetParam().spark;
    EXPECT_EQ(bench.rope->sparkTargetComponent.Get(), &bench.segment(spark));
    const Transform& at = bench.segment(spark).transform();
    // The spark's target lies 0.1 behind the segment's centre along that segment's own forward
    // axis, so it follows the bend of the rope.
    EXPECT_LT(glm::distance(bench.rope->sparkTargetPos, at.position() - 0.1f * at.forward()),
              1e-5f);
    for (int i = 0; i < 30; ++i) {
        // The spark segment itself counts as unburnt, even with no time left: at 0 s segment 0 is
        // still whole and shown.
        EXPECT_EQ(bench.segment(i).isBurnt, i > spark) << "segment " << i;
        EXPECT_EQ(bench.renderer(i).enabled(), i <= spark) << "segment " << i;
    }
}

// 28.99 and 29 stand on the two sides of a segment boundary and give 28 and 29. 40 and -3 run past
// the ends and are held at 29 and 0.
INSTANTIATE_TEST_SUITE_P(Remaining, SparkTest,
                         ::testing::Values(SparkCase{7.9f, 7}, SparkCase{40.f, 29},
                                           SparkCase{0.f, 0}, SparkCase{-3.f, 0},
                                           SparkCase{29.f, 29}, SparkCase{28.99f, 28}));

TEST(FuseTest, TheLastMomentBeforeTheBlastBurnsAllButTheFirstSegment) {
    FuseBench bench(30, 1.5f);
    bench.ShowRemaining(12.f);
    bench.bomb->SetState(Bomb::State::WillExplode);
    ASSERT_FLOAT_EQ(bench.bomb->remainingTime, 0.1f);
    // The state change sets the bomb's time; the frame lets the rope follow it before the segments
    // are read.
    bench.engine.Frame(support::kFrame);
    EXPECT_FALSE(bench.segment(0).isBurnt);
    for (int i = 1; i < 30; ++i) {
        EXPECT_TRUE(bench.segment(i).isBurnt) << "segment " << i;
    }
}

TEST(FuseTest, TheTorchSetsTheTimeOfTheSegmentItsGiven) {
    FuseBench bench(30, 1.5f);
    // Works from segment to time: 5 × 1.5 = 7.5 s. That is the exact lower edge of segment 5, so a
    // slightly smaller value would round down to segment 4 in the check after the frame.
    bench.rope->SetTargetIndex(5);
    EXPECT_FLOAT_EQ(bench.bomb->remainingTime, 7.5f);
    bench.engine.Frame(support::kFrame);
    EXPECT_EQ(bench.rope->sparkTargetComponent.Get(), &bench.segment(5));
}

struct PickupCase {
    const char* name;
    float remaining;  // where the spark stands when the pickups come
    std::vector<float> pickups;
    // Counted from segment 0, the end that burns last, and not from the spark.
    int flashed;  // segments 0 … flashed − 1 turn green
};

class PickupTest : public ::testing::TestWithParam<PickupCase> {};

TEST_P(PickupTest, FlashesTheNearEndGreen) {
    const PickupCase& c = GetParam();
    FuseBench bench(30, 1.f);
    bench.ShowRemaining(c.remaining);
    for (float pickup : c.pickups) {
        bench.rope->Collect(pickup);
    }
    // Long enough for the 0.18 s change to green to finish, and short enough that the flash is
    // still being held.
    bench.StepSeconds(0.2);
    // With the spark on segment 10, twelve segments take in the whole unburnt part and one burnt
    // segment, so a flash that runs too far is caught.
    for (int i = 0; i < 12; ++i) {
        ExpectColor(bench.color(i), i < c.flashed ? kGreen : kRopeColor,
                    ("segment " + std::to_string(i)).c_str());
    }
}

// Pickups inside one window add up: 3 + 2 flashes five, and -2 + 3 flashes one. The spark's index
// is the upper limit, so at 1.5 s a pickup of 3 reaches segment 0 alone. Half a second is less
// than one whole segment and flashes none.
INSTANTIATE_TEST_SUITE_P(Pickups, PickupTest,
                         ::testing::Values(PickupCase{"Three", 10.5f, {3.f}, 3},
                                           PickupCase{"TwoMoreInTheWindow", 10.5f, {3.f, 2.f}, 5},
                                           PickupCase{"NoMoreThanTheSpark", 1.5f, {3.f}, 1},
                                           PickupCase{"LessThanOneSegment", 10.5f, {0.5f}, 0},
                                           PickupCase{"NegativeFlashesNothing", 10.5f, {-2.f}, 0},
                                           PickupCase{
                                               "NegativeCountCarriesOver", 10.5f, {-2.f, 3.f}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FuseTest, AGreenFlashHoldsForASecondThenFadesBack) {
    FuseBench bench(30, 1.f);
    bench.ShowRemaining(10.5f);
    bench.rope->Collect(3.f);
    // The change to green takes 0.18 s and the hold about a second more, so 1.1 s is still inside
    // the hold. The way back is over by about 1.36 s, before the second look at 1.4 s.
    bench.StepSeconds(1.1);
    ExpectColor(bench.color(2), kGreen, "held");
    bench.StepSeconds(0.3);
    ExpectColor(bench.color(2), kRopeColor, "back");
}

TEST(FuseTest, APickupAfterTheWindowStartsANewCount) {
    FuseBench bench(30, 1.f);
    bench.ShowRemaining(10.5f);
    bench.rope->Collect(3.f);
    bench.StepSeconds(1.6);  // past the 1.5 s window, and past the first flash
    bench.rope->Collect(2.f);
    bench.StepSeconds(0.2);
    // If the first count carried over, 3 + 2 would turn all four of these green; a new count of 2
    // leaves segments 2 and 3 in the rope's colour.
    for (int i = 0; i < 4; ++i) {
        ExpectColor(bench.color(i), i < 2 ? kGreen : kRopeColor,
                    ("segment " + std::to_string(i)).c_str());
    }
}

TEST(FuseTest, ASegmentThatBurnsAgainTurnsBlackThenFadesAway) {
    FuseBench bench(30, 1.f);
    bench.ShowRemaining(10.5f);  // 11 and up burn for the first time
    ASSERT_FALSE(bench.renderer(12).enabled());
    bench.ShowRemaining(12.5f);  // 11 and 12 come back
    EXPECT_TRUE(bench.renderer(12).enabled());
    EXPECT_FALSE(bench.segment(12).isBurnt);
    // Lets the return to the rope's colour finish, so the second burn starts from a known colour.
    bench.StepSeconds(0.3);
    ExpectColor(bench.color(12), kRopeColor, "restored");

    bench.ShowRemaining(11.5f);  // 12 burns a second time
    EXPECT_TRUE(bench.segment(12).isBurnt);
    bench.StepSeconds(kColorSeconds + 0.02);
    ExpectColor(bench.color(12), kBlack, "charred");
    // The renderer has to stay on after the second burn, or the black and the fade would not be
    // seen; it goes off once the ash colour is reached.
    EXPECT_TRUE(bench.renderer(12).enabled());
    bench.StepSeconds(0.3);
    ExpectColor(bench.color(12), kBlack, "still charred while it waits");
    bench.StepSeconds(0.3);
    ExpectColor(bench.color(12), kAsh, "ash");
    EXPECT_FALSE(bench.renderer(12).enabled());

    bench.ShowRemaining(12.5f);  // and back from ash
    EXPECT_TRUE(bench.renderer(12).enabled());
    bench.StepSeconds(0.2);
    ExpectColor(bench.color(12), kRopeColor, "restored from ash");
}

TEST(FuseTest, ASegmentBackBeforeItsFadeEndsStaysShown) {
    FuseBench bench(30, 1.f);
    bench.ShowRemaining(10.5f);
    bench.ShowRemaining(12.5f);
    bench.ShowRemaining(11.5f);  // 12 starts its black-then-fade
    bench.StepSeconds(0.1);
    bench.ShowRemaining(12.5f);  // back before the fade ends: the fade must not hide it later
    // Runs well past the point where the fade would have ended (under 0.8 s after the burn), so a
    // hide left over from it would show up here.
    bench.StepSeconds(1.0);
    EXPECT_TRUE(bench.renderer(12).enabled());
    ExpectColor(bench.color(12), kRopeColor, "restored");
}

struct FireCase {
    const char* name;
    // A plain function pointer is enough because the lambdas passed in capture nothing.
    void (*end)(LevelManager&);
};

class FireTest : public ::testing::TestWithParam<FireCase> {};

TEST_P(FireTest, GoesOutWhenTheLevelEnds) {
    FuseBench bench(30, 1.f);
    GetParam().end(LevelManager::Instance(bench.engine));
    // Read without running a frame, so the flame has to go out during the event or the call
    // itself.
    EXPECT_FALSE(bench.flame->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FireTest,
    ::testing::Values(FireCase{"Defused", [](LevelManager& l) { l.BombDefusedEvent.Raise(); }},
                      FireCase{"Lost", [](LevelManager& l) { l.LoseGame(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Reparented with its world pose kept, then 50 × frame time (5/6 at 60 fps) of the way each
// frame to just behind the spark segment's centre.
TEST(FuseTest, TheFlameMovesOntoTheSpark) {
    FuseBench bench(30, 1.f);
    Transform& flame = bench.flame->transform();
    bench.ShowRemaining(3.5f);
    ASSERT_EQ(flame.parent(), &bench.segment(3).transform());
    // Read after the reparenting, so it is in the space of segment 3, the same space as the target
    // below.
    const glm::vec3 before = flame.localPosition;
    bench.engine.Frame(support::kFrame);
    const glm::vec3 target{0.f, 0.f, -0.1f};
    EXPECT_LT(glm::distance(flame.localPosition, before + (target - before) * (5.f / 6.f)), 1e-4f);
    // Each frame leaves a sixth of the distance, so after about twelve frames what remains is far
    // below the tolerance.
    bench.StepSeconds(0.2);
    EXPECT_LT(glm::distance(flame.localPosition, target), 1e-4f);
}

// The runner's bomb: its fuse and what a pickup does to it.
TEST(RunnerFuseTest, ThePickupsOfTheRunFlashTheBombsFuse) {
    run_testing::RunScene run;
    run.StartRun();
    Bomb& bomb = run.bomb();
    ASSERT_TRUE(bomb.orvexRope);
    OrvexRope& rope = *bomb.orvexRope;
    // Stops the test before the fixed indices 0 to 3 below could run off a short rope.
    ASSERT_GE(rope.components.size(), 20u);
    for (size_t i = 0; i < rope.components.size(); ++i) {
        const GameObject& segment = rope.components[i]->gameObject();
        // A segment's index stands for its time, so the list has to keep the order of the children
        // in the scene.
        EXPECT_EQ(segment.transform().GetSiblingIndex(), static_cast<int>(i));
        EXPECT_TRUE(segment.CompareTag("Rope"));
        const SphereCollider* sphere = segment.GetComponent<SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->isTrigger);
    }
    const glm::vec4 initial = rope.components[0]->initialColor;
    // Goes through the bomb and not through Collect, so this also covers the link from the bomb to
    // its rope.
    bomb.AddTime(3.f);
    run.StepSeconds(0.2);
    for (int i = 0; i < 4; ++i) {
        const MeshRenderer& renderer =
            *rope.components[static_cast<size_t>(i)]->GetComponent<MeshRenderer>();
        ExpectColor(renderer.materials[0].color, i < 3 ? kGreen : initial, "segment");
    }
}

}  // namespace
}  // namespace sw
