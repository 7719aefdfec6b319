/*
 * Checks how the runner steers, advances, slows, stops and walks on, by feeding pointer events and
 * level events to a real engine and reading the positions after whole frames. A drag adds to
 * touchPosX, and physics steps carry the runner there while the level is playing. Steering tests
 * set round tuning numbers first, so that expected positions can be worked out by hand. Tables of
 * cases cover drags, frame rates, speeds, puddles, wins and stops, and each case builds its own
 * RunScene.
 */
#include "runner/player_movement.hpp"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/animator.hpp"
#include "platform/engine.hpp"
#include "run_fixture.hpp"

namespace sw {
namespace {

using run_testing::kScreenWidth;
using run_testing::kStartPressY;
using run_testing::kSteerPressY;
using run_testing::kStep;
using run_testing::RunScene;
using LevelState = LevelManager::LevelState;

// Slack for values summed over many float steps. Where a value must not change at all, the tests
// compare exactly instead.
constexpr float kEps = 1e-4f;

// Round steering numbers, whatever the shipped tuning: 10 px of a 1080 px screen make
// "Mouse X" 1, which steers 0.1; the runner steers at most 0.5 a step.
void UseRoundSteering(PlayerMovement& movement) {
    // The bound is a rate per second: 30 × 1/60 s gives the 0.5 a step.
    movement.dragspeed = 0.1f;
    movement.dragIncrementSpeed = 30.f;
}

// Expects the runner to have a child named Model that carries the Animator, since both lookups are
// dereferenced directly.
Animator& ModelAnimator(const RunScene& run) {
    return *run.runner().Find("Model")->gameObject().GetComponent<Animator>();
}

// The 30 px drag makes "Mouse X" 3 and so stores 0.3 in touchPosX, while the runner itself stays
// home during the intro. The start press does not move it either; the first step after it applies
// the stored 0.3 sideways and 10 × 1/60 forwards.
TEST(PlayerMovementTest, SteersBeforeTheStartAndRunsFromThereOnceStarted) {
    RunScene run(RunScene::Kind::Gameplay);
    PlayerMovement& movement = run.movement();
    UseRoundSteering(movement);
    int startedMoving = 0;
    movement.StartedMovingEvent.Subscribe(run.runner(), [&] { ++startedMoving; });
    const glm::vec3 home = run.runner().position();

    // High on the screen a press steers without starting the run.
    run.Press({kScreenWidth / 2.f, kSteerPressY});
    run.Drag(30.f);
    run.Steps(10);
    ASSERT_EQ(run.level().state, LevelState::Intro);
    EXPECT_TRUE(movement.isHolding);
    EXPECT_NEAR(movement.touchPosX, 0.3f, kEps);
    EXPECT_EQ(run.runner().position(), home);

    run.Press({kScreenWidth / 2.f, kStartPressY});
    ASSERT_EQ(run.level().state, LevelState::Playing);
    EXPECT_EQ(startedMoving, 1);
    EXPECT_EQ(run.runner().position(), home);

    run.Step();
    EXPECT_NEAR(run.runner().position().x, 0.3f, kEps);
    EXPECT_NEAR(run.runner().position().z, home.z + 10.f * kStep, kEps);
}

// One drag and where it ends. The same touchPosX is expected of the steering value and of the
// runner's x, because a frame here holds one physics step.
struct DragCase {
    const char* name;
    float pixelsPerFrame;
    int frames;
    float touchPosX;
};

class PlayerMovementDragTest : public ::testing::TestWithParam<DragCase> {};

// The run is started first and the pointer pressed again high on the screen, since StartRun
// releases its own press and a drag steers only while held.
TEST_P(PlayerMovementDragTest, SteersByTheDragWithinTheStepBoundAndTheTrack) {
    const DragCase& c = GetParam();
    RunScene run;
    UseRoundSteering(run.movement());
    run.StartRun();
    run.Press({kScreenWidth / 2.f, kSteerPressY});
    for (int i = 0; i < c.frames; ++i) {
        run.Drag(c.pixelsPerFrame);
    }
    EXPECT_NEAR(run.movement().touchPosX, c.touchPosX, kEps);
    EXPECT_NEAR(run.runner().position().x, c.touchPosX, kEps);

    // Holding still keeps the runner where the drag left it.
    run.Steps(5);
    EXPECT_NEAR(run.runner().position().x, c.touchPosX, kEps);
}

// 100 px would steer 1.0 but is cut to 0.5, so three frames give 1.5 and twelve would give 6
// without the track edge at 3. The slow swipe reaches 16 × 0.2 = 3.2 and is held to 3 as well. The
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Drags, PlayerMovementDragTest,
                         ::testing::Values(DragCase{"SmallRight", 10.f, 1, 0.1f},
                                           DragCase{"SmallLeft", -10.f, 1, -0.1f},
                                           DragCase{"FastSwipeIsBoundPerStep", 100.f, 1, 0.5f},
                                           DragCase{"LongFastSwipe", 100.f, 3, 1.5f},
                                           DragCase{"StopsAtTheRightEdge", 100.f, 12, 3.f},
                                           DragCase{"StopsAtTheLeftEdge", -300.f, 20, -3.f},
                                           DragCase{"SlowSwipeToTheEdge", 20.f, 16, 3.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// One frame of `seconds`, with the held pointer moved by dx pixels in it.
void DragFrame(RunScene& run, double seconds, float dx) {
    // Same order as RunScene::Step: the input frame opens, the pointer moves, then the engine
    // consumes it. Moving before BeginFrame would not report the motion as part of this frame.
    Engine& engine = run.engine;
    engine.input.BeginFrame(kScreenWidth, run_testing::kScreenHeight);
    engine.input.PointerMove(engine.input.mousePosition() + glm::vec2(dx, 0.f));
    engine.Frame(seconds);
}

struct RateCase {
    const char* name;
    float pixelsPerSecond;
    double seconds;
    float touchPosX;  // where the drag leaves the runner at 60 fps, one step a frame
};

class PlayerMovementFrameRateTest : public ::testing::TestWithParam<RateCase> {};

// Physics steps come 60 times a second whatever the frame rate: at 240 fps three frames in
// four have none, at 30 fps each frame has two. The drag must steer as far at every rate.
TEST_P(PlayerMovementFrameRateTest, TheSameDragSteersAsFarAtEveryFrameRate) {
    const RateCase& c = GetParam();
    // 45 does not divide evenly into the 60 steps a second, so some frames hold one step and
    // others two.
    for (const int fps : {30, 60, 120, 240, 45}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        RunScene run;
        UseRoundSteering(run.movement());
        run.StartRun();
        run.Press({kScreenWidth / 2.f, kSteerPressY});
        // Rounding keeps a product that falls just short of a whole number from losing a frame:
        // 4/60 s at 45 fps must be 3 frames, not 2.
        const int frames = static_cast<int>(std::lround(c.seconds * fps));
        for (int i = 0; i < frames; ++i) {
            DragFrame(run, 1.0 / fps, c.pixelsPerSecond / static_cast<float>(fps));
        }
        // The motion of the last frames is spent by the next steps.
        for (int i = 0; i < fps / 10; ++i) {
            DragFrame(run, 1.0 / fps, 0.f);
        }
        // The tolerance is wider than kEps because the same distance is summed from differently
        // sized pieces at each rate.
        EXPECT_NEAR(run.movement().touchPosX, c.touchPosX, 2e-3f);
        EXPECT_NEAR(run.runner().position().x, c.touchPosX, 2e-3f);
    }
}

// At 300 px/s for 0.4 s the drag is 120 px, which steers 1.2. At 4000 px/s four steps of 0.5 give
// 2, though the raw motion would amount to about 2.67; the excess is not made up in the still
// frames that follow.
INSTANTIATE_TEST_SUITE_P(Drags, PlayerMovementFrameRateTest,
                         ::testing::Values(RateCase{"Slow", 300.f, 0.4, 1.2f},
                                           RateCase{"SlowLeft", -300.f, 0.4, -1.2f},
                                           // 67 px a frame at 60 fps: each step is held to its 0.5.
                                           RateCase{"BoundPerStep", 4000.f, 4.0 / 60, 2.f},
                                           RateCase{"ToTheEdge", 900.f, 0.4, 3.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 10 px before the release still count, while the 100 px after it must add nothing.
TEST(PlayerMovementTest, AReleasedPointerNoLongerSteers) {
    RunScene run;
    UseRoundSteering(run.movement());
    run.StartRun();
    run.Press({kScreenWidth / 2.f, kSteerPressY});
    run.Drag(10.f);
    run.Release();
    EXPECT_FALSE(run.movement().isHolding);
    run.Drag(100.f);
    EXPECT_NEAR(run.movement().touchPosX, 0.1f, kEps);
    EXPECT_NEAR(run.runner().position().x, 0.1f, kEps);
}

struct LeadCase {
    float speed;
    float advance;
};

class PlayerMovementLeadTest : public ::testing::TestWithParam<LeadCase> {};

// A speed of 24 advances 24/60 = 0.4 in a step, while 45 would give 0.75 and is cut to 0.5.
TEST_P(PlayerMovementLeadTest, AdvancesBySpeedTimesStepButNeverMoreThanHalfAUnit) {
    RunScene run;
    run.StartRun();
    PlayerMovement& movement = run.movement();
    // Both speeds are set because the current one eases toward the target while playing; with the
    // old target the measured step would run at a different speed.
    movement.movementSpeed = movement.targetMovementSpeed = GetParam().speed;
    const float z = run.runner().position().z;
    run.Step();
    EXPECT_NEAR(run.runner().position().z - z, GetParam().advance, kEps);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PlayerMovementLeadTest,
                         ::testing::Values(LeadCase{6.f, 0.1f}, LeadCase{24.f, 0.4f},
                                           LeadCase{45.f, 0.5f}, LeadCase{120.f, 0.5f}));

struct PuddleCase {
    const char* name;
    bool started;
    bool inPuddle;
    float speedBefore;
    float fixedStep;
    float speedAfter;
};

class PlayerMovementPuddleTest : public ::testing::TestWithParam<PuddleCase> {};

// Start speed 10: a puddle aims at 3.5; each step closes 15 × step of the gap, all of it
// once a step is 1/15 s or longer.
TEST_P(PlayerMovementPuddleTest, EasesTowardThePuddleSpeedOnlyWhilePlaying) {
    // A normal step closes 15/60, a quarter, of the 6.5 between the two speeds: 10 falls by 1.625
    // to 8.375, and 3.5 rises to 5.125. A step of 0.1 s would close 1.5 times the gap, so the
    // share is held to 1 and the speed lands on 3.5 without overshooting.
    const PuddleCase& c = GetParam();
    RunScene run;
    if (c.started) {
        run.StartRun();
    }
    PlayerMovement& movement = run.movement();
    // The expected speeds in the table hold only for this start speed, so a changed tuning stops
    // the test here.
    ASSERT_FLOAT_EQ(movement.startMovementSpeed, 10.f);
    movement.TogglePuddle(c.inPuddle);
    movement.movementSpeed = c.speedBefore;
    // The physics step and the frame get the same length, so that the frame holds a single step of
    // the size under test.
    run.engine.time.fixedDeltaTime = c.fixedStep;
    run.engine.input.BeginFrame(kScreenWidth, run_testing::kScreenHeight);
    run.engine.Frame(c.fixedStep);
    EXPECT_NEAR(movement.movementSpeed, c.speedAfter, kEps);
}

INSTANTIATE_TEST_SUITE_P(
    Puddles, PlayerMovementPuddleTest,
    ::testing::Values(PuddleCase{"SlowsInAPuddle", true, true, 10.f, kStep, 8.375f},
                      PuddleCase{"SpeedsUpOutOfAPuddle", true, false, 3.5f, kStep, 5.125f},
                      PuddleCase{"ALongStepLandsOnTheTarget", true, true, 10.f, 0.1f, 3.5f},
                      PuddleCase{"NoEasingBeforeTheStart", false, true, 10.f, kStep, 10.f}),
    [](const auto& info) { return std::string(info.param.name); });

// Locking freezes touchPosX at 0.5 and refuses new presses. Unlocking resets it to 0, so the last
// 10 px drag ends at 0.1 and not at 0.6. A press made during the lock does not carry over, hence
// the fresh press after unlocking.
TEST(PlayerMovementTest, LockingKeepsTheSteeringAndUnlockingCentresIt) {
    RunScene run;
    PlayerMovement& movement = run.movement();
    UseRoundSteering(movement);
    run.StartRun();
    run.Press({kScreenWidth / 2.f, kSteerPressY});
    run.Drag(100.f);
    ASSERT_NEAR(movement.touchPosX, 0.5f, kEps);

    movement.LockDragging(true);
    run.Drag(100.f);
    EXPECT_NEAR(movement.touchPosX, 0.5f, kEps);
    EXPECT_NEAR(run.runner().position().x, 0.5f, kEps);
    // A new press while locked does not take hold.
    run.Release();
    run.Press({kScreenWidth / 2.f, kSteerPressY});
    EXPECT_FALSE(movement.isHolding);

    movement.LockDragging(false);
    EXPECT_EQ(movement.touchPosX, 0.f);
    run.Press({kScreenWidth / 2.f, kSteerPressY});
    run.Drag(10.f);
    EXPECT_NEAR(movement.touchPosX, 0.1f, kEps);
}

TEST(PlayerMovementTest, GlidesOntoTheCentreLineAtTheLevelEnd) {
    RunScene run;
    PlayerMovement& movement = run.movement();
    Animator& animator = ModelAnimator(run);
    run.StartRun();
    run.Steps(20);
    // Places the runner off centre and raises both layer weights, so that the glide and the reset
    // to 0 have something to change.
    run.runner().SetPosition({1.6f, 0.f, run.runner().position().z});
    animator.SetLayerWeight(1, 0.7f);
    animator.SetLayerWeight(2, 0.7f);
    const glm::vec3 at = run.runner().position();

    run.level().EnterLevelEnd();
    EXPECT_TRUE(movement.isStopped);
    EXPECT_TRUE(movement.lockDragging);
    EXPECT_EQ(animator.GetFloat("runSpeed"), -1.f);
    EXPECT_EQ(animator.GetLayerWeight(1), 0.f);
    EXPECT_EQ(animator.GetLayerWeight(2), 0.f);

    // Half way through the glide the default ease (out-quad) has covered three quarters.
    run.Steps(30);
    // Out-quad at half time gives 1 - 0.5 × 0.5 = 0.75, so a quarter of the 1.6 sideways is left,
    // 0.4, and 1.5 of the 2 units forward are done.
    EXPECT_NEAR(run.runner().position().x, 0.4f, 1e-3f);
    EXPECT_NEAR(run.runner().position().z, at.z + 1.5f, 1e-3f);
    EXPECT_EQ(movement.movementSpeed, 0.f);

    run.Steps(30);
    const glm::vec3 end{0.f, at.y, at.z + 2.f};
    EXPECT_NEAR(glm::distance(run.runner().position(), end), 0.f, kEps);
    // Input after the glide must not pull the runner off its end point, since dragging stays
    // locked.
    run.Press({kScreenWidth / 2.f, kSteerPressY});
    run.Drag(100.f);
    run.Steps(30);
    EXPECT_NEAR(glm::distance(run.runner().position(), end), 0.f, kEps);
}

// Expected speeds at the level end and after the win, depending on whether the bomb was defused
// before or after the level end began.
struct WinCase {
    const char* name;
    bool defusedWhileRunning;
    float levelEndSpeed;
    float runSpeedAfterWin;
    float speedQuarterSecondAfterWin;
};

class PlayerMovementWinTest : public ::testing::TestWithParam<WinCase> {};

TEST_P(PlayerMovementWinTest, WalksOnAfterAWinByWhenTheBombWasDefused) {
    const WinCase& c = GetParam();
    RunScene run;
    PlayerMovement& movement = run.movement();
    Animator& animator = ModelAnimator(run);
    run.StartRun();
    run.Steps(10);
    // The order of the two events is the whole difference between the cases: the same defusal is
    // raised before the level end or right after it.
    if (c.defusedWhileRunning) {
        run.level().BombDefusedEvent.Raise();
    }
    run.level().EnterLevelEnd();
    if (!c.defusedWhileRunning) {
        run.level().BombDefusedEvent.Raise();
    }
    EXPECT_EQ(movement.bombDefusedWhileRunning, c.defusedWhileRunning);
    run.Steps(30);
    EXPECT_FLOAT_EQ(movement.movementSpeed, c.levelEndSpeed);
    // Together with the 30 frames above this makes 70, so the one-second glide to the centre line
    // is over before the win.
    run.Steps(40);

    run.level().WinGame();
    EXPECT_FALSE(movement.isStopped);
    EXPECT_TRUE(movement.lockDragging);
    EXPECT_EQ(animator.GetFloat("runSpeed"), c.runSpeedAfterWin);
    EXPECT_EQ(animator.speed, 0.5f);
    run.Steps(15);
    EXPECT_NEAR(movement.movementSpeed, c.speedQuarterSecondAfterWin, 1e-3f);
    run.Steps(15);
    EXPECT_FLOAT_EQ(movement.movementSpeed, 2.f);

    // Straight on along the centre line at walking speed; steering stays locked.
    run.Press({kScreenWidth / 2.f, kSteerPressY});
    const glm::vec3 before = run.runner().position();
    run.Drag(100.f);
    EXPECT_NEAR(run.runner().position().x, 0.f, kEps);
    EXPECT_NEAR(run.runner().position().z - before.z, 2.f * kStep, kEps);
}

// Defused while running, the runner already has the walking speed of 2 at the level end and keeps
// it. Defused later, it stands at 0, reads 1 a quarter of a second after the win and 2 after half
// a second.
INSTANTIATE_TEST_SUITE_P(DefusalTiming, PlayerMovementWinTest,
                         ::testing::Values(WinCase{"DefusedWhileRunning", true, 2.f, 0.f, 2.f},
                                           WinCase{"DefusedAtTheLevelEnd", false, 0.f, 1.f, 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The way to stop is a function, so that one test body covers both a bomb state and a level event.
struct StopCase {
    const char* name;
    std::function<void(RunScene&)> stop;
    float animatorSpeedAfter;
};

class PlayerMovementStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(PlayerMovementStopTest, StopsAndWindsTheSpeedDown) {
    RunScene run;
    run.StartRun();
    run.Steps(10);
    GetParam().stop(run);
    // Taken before any frame passes after the stop, and compared exactly later: not even one more
    // step may move the runner while its speed winds down to 0 within 12 frames.
    const glm::vec3 at = run.runner().position();
    run.Steps(12);
    EXPECT_TRUE(run.movement().isStopped);
    EXPECT_EQ(run.runner().position(), at);
    EXPECT_EQ(run.movement().movementSpeed, 0.f);
    EXPECT_EQ(ModelAnimator(run).speed, GetParam().animatorSpeedAfter);
}

// The animator keeps playing at speed 1 while the bomb is about to explode, but a lost game
// freezes it at 0.
INSTANTIATE_TEST_SUITE_P(
    Reactions, PlayerMovementStopTest,
    ::testing::Values(StopCase{"BombWillExplode",
                               [](RunScene& run) { run.bomb().SetState(Bomb::State::WillExplode); },
                               1.f},
                      StopCase{"GameLost", [](RunScene& run) { run.level().LoseGame(); }, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sw
