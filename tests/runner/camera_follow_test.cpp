/*
 * Runs a RunScene frame by frame and checks where the camera ends up, how fast it gets there, and
 * how offset, field of view, near plane and shake react to the level's state. Position checks rest
 * on followSpeed: a huge value lands the camera on its goal in one frame, exposing the goal
 * formula, while a small one exposes the per-frame limit. Such tests first step past the start
 * lag, because starting a run lowers followSpeed for a while. A parameterised suite repeats the
 * same teleport-and-step check in five level states.
 */
#include "runner/camera_follow.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "run_fixture.hpp"

namespace sw {
namespace {

using run_testing::RunScene;
using LevelState = LevelManager::LevelState;

constexpr float kEps = 1e-3f;
// Past the start of a run the follow speed is back to its own value.
constexpr double kCatchUpSeconds = 1.6;
// Fast enough to land on the goal in one frame.
constexpr float kSnapSpeed = 1e5f;

TEST(CameraFollowTest, FramesTheRunnerFromBehindAndAboveWithSevenTenthsOfItsSideways) {
    RunScene run(RunScene::Kind::Gameplay);
    CameraFollow& follow = run.follow();
    // These two preconditions keep the formula below simple: with a sideways offset or a turned
    // camera, the expected x would no longer be just 0.7 * x.
    ASSERT_EQ(follow.offset.x, 0.f);
    ASSERT_NEAR(glm::distance(follow.transform().right(), glm::vec3(1.f, 0.f, 0.f)), 0.f, kEps);
    run.StartRun();
    run.StepSeconds(kCatchUpSeconds);
    follow.followSpeed = kSnapSpeed;
    // The camera is pitched down, so its up leans forward: the goal's z is held at the
    // offset behind the runner rather than closer.
    const glm::vec3 up = follow.transform().up();
    ASSERT_GT(up.z, 0.f);

    for (const float x : {3.f, -3.f, 0.f}) {
        SCOPED_TRACE(x);
        run.runner().SetPosition({x, 0.f, run.runner().position().z});
        run.Step();
        // Read after the step because the runner advances during it, and the goal is measured from
        // where the runner ended the frame.
        const glm::vec3 p = run.runner().position();
        // For x = 3 the camera belongs at 2.1, for -3 at -2.1. The height offset runs along the
        // tilted up axis, hence the factor up.y, while offset.z is taken unscaled.
        const glm::vec3 expected{0.7f * x, p.y + follow.offset.y * up.y, p.z + follow.offset.z};
        EXPECT_NEAR(glm::distance(follow.transform().position(), expected), 0.f, kEps);
    }
}

TEST(CameraFollowTest, MovesTowardTheGoalByAtMostFollowSpeedTimesFrameTime) {
    RunScene run;
    CameraFollow& follow = run.follow();
    run.StartRun();
    run.StepSeconds(kCatchUpSeconds);
    follow.followSpeed = 6.f;
    run.movement().LockMovement();
    // A shift of 3 moves the goal about 2.1 sideways, far more than one frame can cover, so speed
    // and not arrival limits the move.
    run.runner().SetPosition({3.f, 0.f, run.runner().position().z});
    const glm::vec3 before = follow.transform().position();
    run.Step();
    // 6 units per second over a sixtieth of a second gives 0.1, measured along the whole path and
    // not on x alone.
    EXPECT_NEAR(glm::distance(follow.transform().position(), before), 0.1f, kEps);
    EXPECT_GT(follow.transform().position().x, before.x);
}

// One row of the state table: reach drives a fresh scene into the state, and follows says whether
// the camera should react to the runner there.
struct StateCase {
    const char* name;
    std::function<void(RunScene&)> reach;
    LevelState state;
    bool follows;
};

class CameraFollowStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(CameraFollowStateTest, FollowsOnlyWhileTheRunOrItsLossIsOnScreen) {
    const StateCase& c = GetParam();
    RunScene run;
    c.reach(run);
    // Checked before any further stepping, so a reach function that misses its state fails here
    // and not as a puzzling camera result.
    ASSERT_EQ(run.level().state, c.state);
    // Long enough for the start lag and the level-end glide to be over.
    run.StepSeconds(kCatchUpSeconds);
    run.movement().LockMovement();
    CameraFollow& follow = run.follow();
    follow.followSpeed = kSnapSpeed;
    run.runner().SetPosition({3.f, 0.f, run.runner().position().z});
    // Taken after the teleport and before the frame, so any difference comes from that single
    // step.
    const glm::vec3 before = follow.transform().position();
    run.Step();
    if (c.follows) {
        // The goal's x is 0.7 * 3 = 2.1, reached at once thanks to the snap speed.
        EXPECT_NEAR(follow.transform().position().x, 2.1f, kEps);
    } else {
        // Compared exactly: a camera at rest must not drift even by a rounding error.
        EXPECT_EQ(follow.transform().position(), before);
    }
}

void Start(RunScene& run) {
    run.StartRun();
}
void EnterLevelEnd(RunScene& run) {
    Start(run);
    run.level().EnterLevelEnd();
}

INSTANTIATE_TEST_SUITE_P(
    States, CameraFollowStateTest,
    ::testing::Values(StateCase{"Intro", [](RunScene&) {}, LevelState::Intro, false},
                      StateCase{"Playing", &Start, LevelState::Playing, true},
                      StateCase{"LevelEnd", &EnterLevelEnd, LevelState::LevelEnd, true},
                      StateCase{"Won",
                                [](RunScene& run) {
                                    EnterLevelEnd(run);
                                    run.level().WinGame();
                                },
                                LevelState::Won, false},
                      StateCase{"Lost",
                                [](RunScene& run) {
                                    Start(run);
                                    run.level().LoseGame();
                                },
                                LevelState::Lost, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The camera position is sampled one frame after the win, so whatever that frame still changes is
// not counted. Two seconds later the runner must be over 2 units further on with the camera
// exactly where it was.
TEST(CameraFollowTest, StaysPutWhileTheWinnerWalksOn) {
    RunScene run;
    run.StartRun();
    run.StepSeconds(1.0);
    run.level().EnterLevelEnd();
    run.StepSeconds(1.2);
    run.level().WinGame();
    run.Step();
    const glm::vec3 camera = run.follow().transform().position();
    const glm::vec3 runner = run.runner().position();
    run.StepSeconds(2.0);
    EXPECT_GT(run.runner().position().z, runner.z + 2.f);
    EXPECT_EQ(run.follow().transform().position(), camera);
}

TEST(CameraFollowTest, LagsAtTheStartOfARunAndCatchesUpInOneAndAHalfSeconds) {
    RunScene run;
    CameraFollow& follow = run.follow();
    // Saved before StartRun, which lowers the field; read later, it would give the reduced value.
    const float own = follow.followSpeed;
    run.StartRun();
    // A range rather than one value, since the speed starts near a tenth of its own and climbs
    // from there.
    EXPECT_GE(follow.followSpeed, 0.1f * own);
    EXPECT_LT(follow.followSpeed, 0.2f * own);
    run.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(follow.followSpeed, own);
}

TEST(CameraFollowTest, ClosesInOnTheLevelEndAndWidensOnALoss) {
    RunScene run;
    CameraFollow& follow = run.follow();
    EXPECT_FLOAT_EQ(run.camera().nearClipPlane, 1.5f);
    run.StartRun();
    run.StepSeconds(kCatchUpSeconds);

    run.level().EnterLevelEnd();
    EXPECT_FLOAT_EQ(run.camera().nearClipPlane, 0.9f);
    EXPECT_FLOAT_EQ(follow.followSpeed, 10.f);
    EXPECT_EQ(follow.offset, follow.levelEndOffset);
    // Near plane, speed and offset switch at once, but the field of view needs time to reach its
    // target, so it is read 0.4 s later.
    run.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(run.camera().fieldOfView, 55.f);

    run.level().LoseGame();
    EXPECT_FLOAT_EQ(follow.cameraShaker->amount(), 1.f);
    run.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(run.camera().fieldOfView, 65.f);
}

TEST(CameraFollowTest, ZoomsAndChangesFieldOfViewWhenCalledByName) {
    RunScene run;
    CameraFollow& follow = run.follow();
    const glm::vec3 initial = follow.offset;
    ASSERT_TRUE(follow.CallMethod("ZoomOut"));
    ASSERT_TRUE(follow.CallMethod("ZoomOut"));
    // Two calls add up to -3, so each moves the offset back by 1.5; ZoomOriginal then undoes both
    // together.
    EXPECT_FLOAT_EQ(follow.offset.z, initial.z - 3.f);
    ASSERT_TRUE(follow.CallMethod("ZoomOriginal"));
    EXPECT_EQ(follow.offset, initial);

    ASSERT_TRUE(follow.CallMethod("IncreaseFOV"));
    run.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(run.camera().fieldOfView, 65.f);
    ASSERT_TRUE(follow.CallMethod("DecreaseFOV"));
    run.StepSeconds(0.4);
    // Decreasing after an increase ends at 55, not at the original 60, which takes OriginalFOV to
    // restore.
    EXPECT_FLOAT_EQ(run.camera().fieldOfView, 55.f);
    ASSERT_TRUE(follow.CallMethod("OriginalFOV"));
    run.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(run.camera().fieldOfView, 60.f);
}

// Each shake is clamped before it is added: after 0.4, a shake of -1 counts as 0 and leaves 0.4.
// The sum is clamped too, so 0.6 + 0.6 stops at 1.
TEST(CameraFollowTest, ShakesByAnAmountHeldToZeroToOne) {
    struct Case {
        std::vector<float> shakes;
        float amount;
    };
    const Case cases[] = {
        {{2.f}, 1.f}, {{0.25f}, 0.25f}, {{-1.f}, 0.f}, {{0.4f, -1.f}, 0.4f}, {{0.6f, 0.6f}, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.shakes));
        // A new scene per case, since shakes accumulate.
        RunScene run;
        for (const float shake : c.shakes) {
            run.follow().Shake(shake);
        }
        EXPECT_FLOAT_EQ(run.follow().cameraShaker->amount(), c.amount);
    }
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

TEST(CameraFollowSpeedLinesTest, ToggleSwitchesEverySpeedLineTogether) {
    run_testing::RunScene run;
    CameraFollow& follow = run.follow();
    // Without this, an empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(follow.speedParticles.empty());
    for (const bool on : {true, false, true}) {
        follow.ToggleSpeedLines(on);
        for (const Ref<GameObject>& lines : follow.speedParticles) {
            EXPECT_EQ(lines->activeSelf(), on);
        }
    }
}

}  // namespace
}  // namespace sw
