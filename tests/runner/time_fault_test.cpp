// Clock faults a phone meets: a frame after a long stall, a long stretch with the time scale
// at 0 (the app hidden), a burst of tiny frames, and frame rates from 30 to 240. The countdown,
// the tweens and the runner must stay consistent with the game clock through all of them.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "run_fixture.hpp"

namespace sw {
namespace {

using run_testing::kScreenHeight;
using run_testing::kScreenWidth;
using run_testing::RunScene;

void Frame(RunScene& run, double seconds) {
    run.engine.input.BeginFrame(kScreenWidth, kScreenHeight);
    run.engine.Frame(seconds);
}

TEST(TimeFaultTest, AFrameAfterATenMinuteStallAdvancesTheGameByABoundedStep) {
    RunScene run;
    run.StartRun();
    const double before = run.engine.time.time;
    const float remaining = run.bomb().remainingTime;
    const float z = run.runner().position().z;
    Frame(run, 600.0);
    const double advanced = run.engine.time.time - before;
    EXPECT_NEAR(advanced, 1.0 / 3, 1e-6);
    // The countdown lost at most a third of a second at its fastest rate, and still runs.
    EXPECT_LT(run.bomb().remainingTime, remaining);
    EXPECT_GT(run.bomb().remainingTime, remaining - 4.f / 3.f - 1e-3f);
    EXPECT_EQ(run.bomb().state, Bomb::State::Countdown);
    // The runner covered that third of a second in 20 physics steps, not one leap.
    EXPECT_NEAR(run.runner().position().z - z, run.movement().movementSpeed / 3.f, 0.2f);
}

TEST(TimeFaultTest, TimeScaleZeroForALongStretchFreezesTheLevelAndItResumes) {
    RunScene run;
    run.StartRun();
    run.Steps(30);
    const float remaining = run.bomb().remainingTime;
    const float z = run.runner().position().z;
    const double time = run.engine.time.time;
    run.engine.time.timeScale = 0.f;
    for (int i = 0; i < 36000; ++i) {  // ten minutes at 60 fps
        Frame(run, 1.0 / 60);
    }
    EXPECT_EQ(run.engine.time.time, time);
    EXPECT_EQ(run.bomb().remainingTime, remaining);
    EXPECT_EQ(run.runner().position().z, z);
    run.engine.time.timeScale = 1.f;
    run.Steps(6);
    EXPECT_LT(run.bomb().remainingTime, remaining);
    EXPECT_GT(run.runner().position().z, z);
}

// The countdown lost over one second of game time, in frames of the given length.
float CountdownLostInASecond(double frame) {
    RunScene run;
    run.StartRun();
    const float remaining = run.bomb().remainingTime;
    const double time = run.engine.time.time;
    const auto frames = static_cast<int>(std::lround(1.0 / frame));
    for (int i = 0; i < frames; ++i) {
        Frame(run, frame);
    }
    EXPECT_NEAR(run.engine.time.time - time, 1.0, 1e-5);
    return remaining - run.bomb().remainingTime;
}

TEST(TimeFaultTest, ABurstOfTinyFramesAddsUpToTheTimeTheyCover) {
    const float inWholeFrames = CountdownLostInASecond(1.0 / 60);
    const float inTinyFrames = CountdownLostInASecond(1e-5);
    EXPECT_NEAR(inTinyFrames, inWholeFrames, 0.02f * inWholeFrames);
}

// The countdown of a 25 s level runs out after the same game time whatever the frame rate.
TEST(TimeFaultTest, TheCountdownRunsOutAtTheSameGameTimeAtEveryFrameRate) {
    double at60 = 0.0;
    for (const int fps : {60, 30, 120, 240}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        RunScene run;
        run.StartRun();
        const double start = run.engine.time.time;
        while (run.bomb().state == Bomb::State::Countdown && run.engine.time.time < start + 60) {
            Frame(run, 1.0 / fps);
        }
        ASSERT_EQ(run.bomb().state, Bomb::State::WillExplode);
        const double took = run.engine.time.time - start;
        if (fps == 60) {
            at60 = took;
        }
        EXPECT_NEAR(took, at60, 0.05);
    }
}

}  // namespace
}  // namespace sw
