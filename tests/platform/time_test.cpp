/*
 * Feeds Engine::Frame made-up frame lengths and checks what the clock, and everything driven by
 * it, makes of them. A frame's real length is capped, then multiplied by timeScale, and the result
 * moves game time, fixed steps, Invoke calls, routines and tweens, while in a stall unscaledTime
 * still takes the whole real length. Clockwork counts those effects on one object. The engine
 * lives through a whole test, so many checks compare against values noted beforehand.
 */
#include "platform/time.hpp"

#include <span>

#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "platform/routine.hpp"

namespace sw {
namespace {

constexpr double kFrame60 = 1.0 / 60.0;

// Counts what the frame loop drives, so a frozen clock can be seen to freeze all of it.
class Clockwork final : public ComponentOf<Clockwork> {
public:
    int fixedSteps = 0;
    int updates = 0;
    int pings = 0;
    int routineFrames = 0;
    bool waited = false;
    float value = 0.f;

    void FixedUpdate() override { ++fixedSteps; }
    void Update() override { ++updates; }
    void Ping() { ++pings; }
    // Invoke and IsInvoking name a method by a string, and this table is where Ping is listed. The
    // array is static because the returned span still refers to it after the call.
    std::span<const Method> Methods() const override {
        static const Method methods[] = {SW_METHOD(Clockwork, Ping)};
        return methods;
    }
    Routine WaitHalfASecond() {
        co_await WaitForSeconds{0.5f};
        waited = true;
    }
    // Has no end of its own: the count goes up once per resumption, so it stands still for as long
    // as the one-frame wait is held.
    Routine CountFrames() {
        for (;;) {
            ++routineFrames;
            co_await NextFrame{};
        }
    }
};

class TimeTest : public ::testing::Test {
protected:
    Clockwork& MakeClockwork() {
        return engine.CreateGameObject("clock").AddComponent<Clockwork>();
    }

    MemoryPrefsStorage storage;
    Engine engine{42, storage};
};

TEST_F(TimeTest, SixtyFramesASecondRunExactlyOneFixedStepPerFrameForTenMinutes) {
    Clockwork& clock = MakeClockwork();
    const int frames = 60 * 600;
    for (int frame = 1; frame <= frames; ++frame) {
        const int before = clock.fixedSteps;
        engine.Frame(kFrame60);
        // Checked frame by frame, since a correct total of 36000 could hide a frame with no step
        // followed by one with two, as rounding in a sum of 1/60 s might cause. ASSERT stops at
        // the first bad frame.
        ASSERT_EQ(clock.fixedSteps - before, 1) << "frame " << frame;
    }
    EXPECT_EQ(engine.time.frameCount, frames);
    EXPECT_FLOAT_EQ(engine.time.deltaTime, 1.f / 60.f);
    EXPECT_NEAR(engine.time.time, 600.0, 1e-3);
    EXPECT_NEAR(engine.time.unscaledTime, 600.0, 1e-3);
}

TEST_F(TimeTest, OtherFrameRatesKeepTheFixedStepsInStepWithGameTime) {
    struct Case {
        double frameSeconds;
        int frames;
    };
    // Each pair covers 100 seconds, so about 6000 steps. At 144 fps a frame is worth 60 / 144 =
    // 0.42 steps, so many frames run none; at 24 fps it is worth 2.5, so the count per frame has
    // to vary.
    const Case cases[] = {{1.0 / 30, 3000},
                          {1.0 / 120, 12000},
                          {1.0 / 50, 5000},
                          {1.0 / 144, 14400},
                          {1.0 / 24, 2400}};
    for (const Case& c : cases) {
        Clockwork& clock = MakeClockwork();
        const int stepsBefore = clock.fixedSteps;
        const double timeBefore = engine.time.time;
        for (int i = 0; i < c.frames; ++i) {
            engine.Frame(c.frameSeconds);
        }
        const double elapsed = engine.time.time - timeBefore;
        const double expectedSteps = elapsed * 60.0;
        // One step of slack: part of a step may be carried in from the case before, and part may
        // be left over at the end.
        EXPECT_NEAR(clock.fixedSteps - stepsBefore, expectedSteps, 1.0)
            << "at " << 1.0 / c.frameSeconds << " fps";
        engine.Destroy(clock.gameObject());
    }
}

TEST_F(TimeTest, FrameTimeIsCappedThenScaled) {
    struct Case {
        float timeScale;
        double raw;
        float expectedDelta;
    };
    const Case cases[] = {
        {1.f, kFrame60, 1.f / 60.f},
        {0.5f, kFrame60, 0.5f / 60.f},
        {2.f, kFrame60, 2.f / 60.f},
        {1.f, 5.0, 1.f / 3.f},  // a stall
        {2.f, 5.0, 2.f / 3.f},  // the cap applies to real time, before the scale
        {0.f, 5.0, 0.f},
        {1.f, -1.0, 0.f},       // a clock that went backwards
        {-1.f, kFrame60, 0.f},  // a negative scale does not run time backwards
    };
    for (const Case& c : cases) {
        engine.time.timeScale = c.timeScale;
        // Game time adds up over the cases, so each one is judged by the difference it makes.
        const double timeBefore = engine.time.time;
        engine.Frame(c.raw);
        EXPECT_FLOAT_EQ(engine.time.deltaTime, c.expectedDelta)
            << "scale " << c.timeScale << ", raw " << c.raw;
        EXPECT_NEAR(engine.time.time - timeBefore, c.expectedDelta, 1e-6);
    }
}

TEST_F(TimeTest, AStallAdvancesTheGameByAThirdOfASecondAndRealTimeByAllOfIt) {
    Clockwork& clock = MakeClockwork();
    engine.Frame(kFrame60);
    const int stepsBefore = clock.fixedSteps;
    const double timeBefore = engine.time.time;
    const double realBefore = engine.time.unscaledTime;

    engine.Frame(5.0);

    EXPECT_NEAR(engine.time.time - timeBefore, 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(engine.time.unscaledTime - realBefore, 5.0, 1e-6);
    EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, 5.f);
    EXPECT_EQ(clock.fixedSteps - stepsBefore, 20);  // a third of a second of 1/60 s steps

    // And the frame after it is an ordinary one: no backlog of steps is left over.
    engine.Frame(kFrame60);
    EXPECT_EQ(clock.fixedSteps - stepsBefore, 21);
}

TEST_F(TimeTest, TimeScaleZeroFreezesEverythingOnGameTimeAndScaleOneResumesIt) {
    Clockwork& clock = MakeClockwork();
    clock.Invoke("Ping", 0.5f);
    clock.StartRoutine(clock.WaitHalfASecond());
    clock.StartRoutine(clock.CountFrames());
    engine.tweens.To(clock, clock.value, 1.f, 1.f).SetEase(Ease::Linear);
    // 15 frames are 0.25 s: a quarter of the one-second tween and half of the 0.5 s call and wait,
    // so all three are under way when the clock stops.
    for (int i = 0; i < 15; ++i) {
        engine.Frame(kFrame60);
    }
    const double frozenAt = engine.time.time;
    const int steps = clock.fixedSteps;
    const int updates = clock.updates;
    const float value = clock.value;
    const int routineFrames = clock.routineFrames;
    EXPECT_NEAR(value, 0.25f, 1e-4f);

    engine.time.timeScale = 0.f;
    for (int i = 0; i < 600; ++i) {
        engine.Frame(kFrame60);
    }
    // Compared exactly: a zero delta must add nothing at all over 600 frames, not merely something
    // small.
    EXPECT_EQ(engine.time.time, frozenAt);
    EXPECT_EQ(engine.time.deltaTime, 0.f);
    EXPECT_EQ(clock.fixedSteps, steps);
    EXPECT_EQ(clock.value, value);
    EXPECT_EQ(clock.pings, 0);
    EXPECT_FALSE(clock.waited);
    EXPECT_EQ(clock.routineFrames, routineFrames);  // even a one-frame wait holds
    EXPECT_TRUE(clock.IsInvoking("Ping"));
    // Frames still run (menus still answer) and real time still passes.
    EXPECT_EQ(clock.updates, updates + 600);
    // 600 frames are 10 s. frozenAt can stand for the real time at the freeze because the scale
    // was 1 until then and no frame was long enough to be capped.
    EXPECT_NEAR(engine.time.unscaledTime, frozenAt + 10.0, 1e-3);

    engine.time.timeScale = 1.f;
    // 15 + 14 = 29 frames make 0.483 s, still short of 0.5; the 30th must set off both the call
    // and the wait.
    for (int i = 0; i < 14; ++i) {
        engine.Frame(kFrame60);
    }
    EXPECT_EQ(clock.pings, 0);
    EXPECT_FALSE(clock.waited);
    engine.Frame(kFrame60);  // half a second of game time since the start
    EXPECT_EQ(clock.pings, 1);
    EXPECT_TRUE(clock.waited);
    EXPECT_EQ(clock.fixedSteps, steps + 15);
    EXPECT_EQ(clock.routineFrames, routineFrames + 15);
    EXPECT_NEAR(clock.value, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace sw
