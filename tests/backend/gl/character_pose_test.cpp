/*
 * Checks how animator state becomes a pose and how a pose places the body's parts. The PoseTracker
 * tests step one animator and tracker through time and look at the kind, phase and mood that
 * result. The PoseBody tests pass in a kind, a phase and sometimes a mood directly, then compare
 * part positions, mostly against another pose at the same phase so that only the state under test
 * differs.
 */
#include "backend/gl/character_pose.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/animator.hpp"

namespace sw {
namespace {

// Gives poses readable names, so that a mismatch prints words instead of enum values.
const char* Name(PoseKind kind) {
    switch (kind) {
        case PoseKind::Idle:
            return "idle";
        case PoseKind::Run:
            return "run";
        case PoseKind::Victory:
            return "victory";
        case PoseKind::Brace:
            return "brace";
    }
    return "?";
}

TEST(CharacterPoseTest, FollowsTheAnimatorThroughALevel) {
    struct Step {
        float runSpeed;
        bool moved;
        const char* pose;
    };
    // The order matters, because the animator and tracker are carried from row to row. The first
    // and fifth rows have the same inputs yet expect idle and victory; only what the steps between
    // left behind can tell them apart.
    const Step steps[] = {
        {0.f, false, "idle"},     // waiting for the tap
        {0.f, true, "run"},       // the run: the animator is left at 0, the runner moves
        {-1.f, true, "run"},      // the glide onto the centre line at the level end
        {-1.f, false, "idle"},    // standing at the wires
        {0.f, false, "victory"},  // a win while standing
        {1.f, true, "run"},       // a win that walks on
    };
    Animator animator;
    PoseTracker tracker;
    for (const Step& step : steps) {
        animator.SetFloat("runSpeed", step.runSpeed);
        tracker.Step(animator, step.moved, 1.f / 60.f);
        EXPECT_STREQ(Name(tracker.kind()), step.pose)
            << "runSpeed " << step.runSpeed << (step.moved ? ", moving" : "");
    }
}

TEST(CharacterPoseTest, APausedOrStoppedAnimatorHoldsItsPose) {
    Animator animator;
    PoseTracker tracker;
    // Takes one moving step first, so that there is a run pose and a phase above zero to hold.
    tracker.Step(animator, true, 0.1f);
    const float phase = tracker.phase();
    EXPECT_GT(phase, 0.f);
    // A paused game has no frame time; the runner stood still, yet it keeps running on the spot.
    tracker.Step(animator, false, 0.f);
    // The kind stays Run although the step said the runner had not moved: a step without time must
    // not be read as standing still.
    EXPECT_EQ(tracker.kind(), PoseKind::Run);
    EXPECT_EQ(tracker.phase(), phase);
    // The other way to stop: time passes and the runner moves, but a playback speed of 0 must add
    // nothing to the phase.
    animator.speed = 0.f;
    tracker.Step(animator, true, 0.1f);
    EXPECT_EQ(tracker.phase(), phase);
}

// Phases 0.25 and 0.75 lie half a cycle apart, so the leg that is forward in one must be back in
// the other. The margin of 0.05 rules out legs that barely move.
TEST(CharacterPoseTest, LegsSwingOppositeWaysInARun) {
    // Parts: torso, head, left leg, right leg, left arm, right arm.
    const BodyPose quarter = PoseBody(PoseKind::Run, 0.25f);
    const float hipZ = 0.f;
    EXPECT_GT(quarter[2].center.z, hipZ + 0.05f);
    EXPECT_LT(quarter[3].center.z, hipZ - 0.05f);
    const BodyPose threeQuarters = PoseBody(PoseKind::Run, 0.75f);
    EXPECT_LT(threeQuarters[2].center.z, hipZ - 0.05f);
    EXPECT_GT(threeQuarters[3].center.z, hipZ + 0.05f);
    const BodyPose idle = PoseBody(PoseKind::Idle, 0.25f);
    EXPECT_NEAR(idle[2].center.z, 0.f, 1e-5f);
}

TEST(CharacterPoseTest, TheHandsHoldTheBombOverTheHead) {
    for (PoseKind kind : {PoseKind::Idle, PoseKind::Run, PoseKind::Victory}) {
        SCOPED_TRACE(Name(kind));
        const BodyPose pose = PoseBody(kind, 0.3f);
        const BodyPart& head = pose[1];
        for (int arm : {4, 5}) {
            const BodyPart& part = pose[arm];
            // The far end of an arm: its centre plus half its length along it.
            const glm::vec3 hand =
                part.center + part.rotation * glm::vec3(0.f, -0.5f * part.scale.y, 0.f);
            // The right side is the top of the head: its centre plus half its height.
            EXPECT_GT(hand.y, head.center.y + 0.5f * head.scale.y);
            EXPECT_GT(hand.z, 0.2f) << "reaching forwards to the bomb";
        }
    }
    EXPECT_GT(PoseBody(PoseKind::Victory, 0.25f)[0].center.y,
              PoseBody(PoseKind::Idle, 0.25f)[0].center.y + 0.1f)
        << "a victory hop";
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// The hand ends of the two arms.
glm::vec3 Hand(const BodyPart& arm) {
    // Works on the arm's free end rather than its centre, which moves less when the arm turns
    // about the shoulder.
    return arm.center + arm.rotation * glm::vec3(0.f, -0.5f * arm.scale.y, 0.f);
}

// The braces after the phase give the mood: anxious, the weight of the arm gesture, and cheering.
// The first half checks that each shows in the body, the second that the tracker reads the same
// values from an animator.
TEST(CharacterPoseTest, EveryRunStateShowsOnTheBody) {
    const BodyPose run = PoseBody(PoseKind::Run, 0.3f);
    const BodyPose anxious = PoseBody(PoseKind::Run, 0.3f, {true, 0.f, false});
    EXPECT_GT(anxious[1].center.z, run[1].center.z + 0.1f) << "an anxious runner leans in";
    const BodyPose crazy = PoseBody(PoseKind::Run, 0.3f, {true, 1.f, false});
    const BodyPose cheer = PoseBody(PoseKind::Run, 0.3f, {false, 1.f, true});
    for (int arm : {4, 5}) {
        SCOPED_TRACE(arm);
        EXPECT_GT(glm::distance(Hand(crazy[arm]), Hand(run[arm])), 0.2f) << "the arms flail";
        EXPECT_GT(Hand(cheer[arm]).y, Hand(run[arm]).y + 0.1f) << "fists up";
        // The arms lie on opposite sides of the body, so distance from the middle is compared
        // without its sign.
        EXPECT_GT(std::abs(Hand(cheer[arm]).x), std::abs(Hand(run[arm]).x) + 0.1f) << "and wide";
    }
    const BodyPose half = PoseBody(PoseKind::Run, 0.3f, {true, 0.5f, false});
    // If full weight moves the hand by 0.4, half weight must move it by 0.15 to 0.25. The
    // tolerance leaves room for a hand that follows a curve instead of a straight line.
    EXPECT_NEAR(glm::distance(Hand(half[4]), Hand(run[4])),
                0.5f * glm::distance(Hand(crazy[4]), Hand(run[4])), 0.05f)
        << "the layer weight blends the gesture in";
    const BodyPose brace = PoseBody(PoseKind::Brace, 0.3f, {true, 1.f, false});
    EXPECT_LT(brace[0].center.y, run[0].center.y - 0.08f) << "a crouch";
    EXPECT_LT(Hand(brace[4]).y, Hand(run[4]).y) << "hands pulled in over the head";

    Animator animator;
    PoseTracker tracker;
    animator.SetBool("isAnxious", true);
    // Layer 1 is the one whose weight must come out as armsWeight.
    animator.SetLayerWeight(1, 0.7f);
    tracker.Step(animator, true, 0.1f);
    EXPECT_EQ(tracker.kind(), PoseKind::Run);
    EXPECT_TRUE(tracker.mood().anxious);
    EXPECT_FLOAT_EQ(tracker.mood().armsWeight, 0.7f);
    EXPECT_FALSE(tracker.mood().cheering);
    // The trigger must win over running, since this step still reports movement.
    animator.SetTrigger("Brace");
    tracker.Step(animator, true, 0.1f);
    EXPECT_EQ(tracker.kind(), PoseKind::Brace);
}

TEST(CharacterPoseTest, TheStrideFollowsThePlaybackSpeedAndThePuddle) {
    // Returns the phase after 60 steps of a sixtieth of a second. A multiplier of 0 means the
    // parameter is not set at all, which checks that an animator without it runs at its normal
    // pace.
    const auto cyclesAfterASecond = [](float speed, float multiplier) {
        Animator animator;
        animator.speed = speed;
        if (multiplier > 0.f) {
            animator.SetFloat("speedMultiplier", multiplier);
        }
        PoseTracker tracker;
        for (int i = 0; i < 60; ++i) {
            tracker.Step(animator, true, 1.f / 60.f);
        }
        return tracker.phase();
    };
    const float normal = cyclesAfterASecond(1.f, 0.f);
    // The phase must grow in proportion: if a normal second gives 0.9, half the multiplier must
    // give 0.45, to within 0.001.
    EXPECT_NEAR(cyclesAfterASecond(1.f, 0.5f), 0.5f * normal, 1e-3f);
    EXPECT_NEAR(cyclesAfterASecond(0.3f, 0.f), 0.3f * normal, 1e-3f);
}

}  // namespace
}  // namespace sw
