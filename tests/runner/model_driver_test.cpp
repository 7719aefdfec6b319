/*
 * Drives ModelDriver through real frames on the bare track and checks what it does to the
 * animator, blinker, danger overlay, sweat and emoji. Most tests write a remaining time to the
 * bomb, step a frame and read the state that the driver derived from it. Level events such as a
 * defusal or a loss are raised directly, and their effects are read before another frame can
 * change them. DriverScene holds the engine and looks the driver up again on demand, so the tests
 * share no state.
 */
#include "runner/model_driver.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bomb/blinker.hpp"
#include "bomb/danger_ui.hpp"
#include "platform/engine.hpp"
#include "platform/particle_system.hpp"
#include "platform/ui.hpp"
#include "run_fixture.hpp"

namespace sw {
namespace {

using run_testing::RunScene;
using RunState = ModelDriver::RunState;

// The bare track's runner, with a danger overlay of its own (the bare track has no canvas).
struct DriverScene {
    // RunScene has already stepped once by this point, so the extra frame at the end gives the
    // newly added overlay its first frame before a test looks at it.
    DriverScene() {
        GameObject& overlay = run.engine.CreateGameObject("DangerOverlay");
        overlay.AddComponent<Image>();
        driver().dangerUI = &overlay.AddComponent<DangerUI>();
        run.Step();
    }

    ModelDriver& driver() const { return *run.engine.FindObjectOfType<ModelDriver>(); }
    Animator& animator() const { return *driver().animator; }
    Blinker& blinker() const { return *driver().blinker; }
    // False as soon as one sweat object is inactive. The final check keeps an empty list from
    // passing as sweating.
    bool Sweating() const {
        for (const Ref<GameObject>& sweat : driver().sweatParticles) {
            if (!sweat->activeSelf()) {
                return false;
            }
        }
        return !driver().sweatParticles.empty();
    }
    bool EmojiLooping() const { return driver().emoji->GetComponent<ParticleSystem>()->loop; }
    // One frame with this much time on the bomb, which is not counting down: no run started.
    void FrameAt(float remaining) {
        // The time must be written before the step, because the driver's state is read right after
        // that same frame.
        run.bomb().remainingTime = remaining;
        run.Step();
    }
    // Counts live objects with exactly this name, so a destroyed clone drops out. Spawned copies
    // carry the "(Clone)" suffix, which callers must include.
    size_t Clones(const char* name) const {
        size_t count = 0;
        for (size_t i = 0; i < run.engine.ObjectCount(); ++i) {
            const GameObject& object = run.engine.ObjectAt(i);
            count += object.IsAlive() && object.name == name ? 1 : 0;
        }
        return count;
    }

    // Mutable lets the const helpers above reach the engine through a non-const run.
    mutable RunScene run;
};

// Crazy takes precedence over Anxious: 4.99 s with one mistake left gives Crazy, while 20 s with
// one mistake left is enough for Anxious although time is plentiful.
TEST(ModelDriverTest, TheRemainingTimeSetsTheStateAndEachStateShowsItself) {
    struct Case {
        float remaining;
        bool oneMistakeLeft;
        RunState state;
        bool anxious;
        float layerWeight;
        bool blinking;
        bool red;
        bool danger;
        bool sweat;
    };
    // Thresholds of the scene: crazy below 5 s, anxious below 8 s. Equal is not below.
    const Case cases[] = {
        {20.f, false, RunState::Normal, false, 0.f, false, false, false, false},
        {8.f, false, RunState::Normal, false, 0.f, false, false, false, false},
        {7.99f, false, RunState::Anxious, true, 0.f, false, true, false, true},
        {20.f, true, RunState::Anxious, true, 0.f, false, true, false, true},
        {5.f, false, RunState::Anxious, true, 0.f, false, true, false, true},
        {4.99f, true, RunState::Crazy, true, 1.f, true, true, true, true},
        {0.5f, false, RunState::Crazy, true, 1.f, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.remaining) + (c.oneMistakeLeft ? " one mistake left" : ""));
        // A fresh scene for each case starts from Normal with an empty state log, so the record
        // counts below belong to this case alone.
        DriverScene scene;
        ModelDriver& driver = scene.driver();
        driver.oneMistakeLeft = c.oneMistakeLeft;
        scene.FrameAt(c.remaining);
        EXPECT_EQ(driver.runState, c.state);
        EXPECT_EQ(scene.animator().GetBool("isAnxious"), c.anxious);
        EXPECT_EQ(driver.targetLayerWeight, c.layerWeight);
        EXPECT_EQ(scene.blinker().isBlinking, c.blinking);
        EXPECT_EQ(driver.dangerUI->isBlinking, c.danger);
        EXPECT_EQ(scene.Sweating(), c.sweat);
        EXPECT_EQ(scene.EmojiLooping(), c.sweat);
        // Normal is the state the scene starts in, so staying there logs nothing. Another state is
        // entered once, and the second count checks that the one record names it.
        const size_t changes = c.state == RunState::Normal ? 0u : 1u;
        EXPECT_EQ(scene.run.Count({{"type", "runstate"}}), changes);
        if (changes == 1) {
            EXPECT_EQ(scene.run.Count({{"type", "runstate"}, {"state", RunStateName(c.state)}}),
                      1u);
        }
        scene.FrameAt(c.remaining);
        EXPECT_EQ(scene.run.Count({{"type", "runstate"}}), changes) << "the same state again";
    }
}

// Starts from 3 s so that Crazy and a target weight of 1 are in place before the time runs out;
// zero and negative times must then leave both standing.
TEST(ModelDriverTest, ASpentCountdownKeepsTheStateAndTheLayerEasesToItsTarget) {
    DriverScene scene;
    scene.FrameAt(3.f);
    ASSERT_EQ(scene.driver().runState, RunState::Crazy);
    for (const float spent : {0.f, -1.f}) {
        scene.FrameAt(spent);
        EXPECT_EQ(scene.driver().runState, RunState::Crazy) << spent;
    }
    // Two per second of the remaining way: most of the way up after a second, never over.
    scene.run.StepSeconds(1.0);
    // Closing 2 × frame time of the gap leaves about 0.13 of it after a second, so the weight ends
    // near 0.87, above the bound of 0.8.
    EXPECT_GT(scene.driver().currentLayerWeight, 0.8f);
    EXPECT_LE(scene.driver().currentLayerWeight, 1.f);
    EXPECT_EQ(scene.animator().GetLayerWeight(1), scene.driver().currentLayerWeight);
}

// OnLevelEnd is called directly and Idle is read without a step between, because the next frame
// derives the state from the remaining time again: 6 s makes it Anxious.
TEST(ModelDriverTest, TheLevelEndWithoutADefusalIdlesUntilTheNextFrame) {
    DriverScene scene;
    scene.FrameAt(20.f);
    scene.driver().OnLevelEnd();
    EXPECT_EQ(scene.driver().runState, RunState::Idle);
    EXPECT_TRUE(scene.animator().ConsumeTrigger("Idle"));
    EXPECT_FLOAT_EQ(scene.animator().speed, 0.3f);
    scene.FrameAt(6.f);
    EXPECT_EQ(scene.driver().runState, RunState::Anxious);
    EXPECT_FLOAT_EQ(scene.animator().speed, 0.3f) << "the playback speed stays";
}

// Sweat must be on before the event, or its absence afterwards would prove nothing. The waving
// layer's target is still 1 after a frame plus 1.8 s and is 0 after another 0.2 s, which places
// the end of the wave at about two seconds.
TEST(ModelDriverTest, ADefusalStopsTheSweatButKeepsTheStateAndWavesForAWhile) {
    DriverScene scene;
    scene.FrameAt(6.f);
    ASSERT_EQ(scene.driver().runState, RunState::Anxious);
    scene.run.level().BombDefusedEvent.Raise();
    EXPECT_FALSE(scene.Sweating());
    EXPECT_FALSE(scene.EmojiLooping());
    EXPECT_TRUE(scene.driver().emoji->activeSelf()) << "its drops finish falling";
    EXPECT_TRUE(scene.driver().happyEmoji->activeSelf());
    EXPECT_TRUE(scene.animator().ConsumeTrigger("Victory"));
    EXPECT_EQ(scene.driver().targetLayerWeight, 1.f);
    scene.FrameAt(6.f);
    EXPECT_EQ(scene.driver().runState, RunState::Anxious);
    EXPECT_TRUE(scene.animator().GetBool("isAnxious"));
    scene.run.StepSeconds(1.8);
    EXPECT_EQ(scene.driver().targetLayerWeight, 1.f);
    scene.run.StepSeconds(0.2);
    EXPECT_EQ(scene.driver().targetLayerWeight, 0.f);
}

TEST(ModelDriverTest, PuddlesSplashEveryQuarterSecondOnlyWhilePlaying) {
    DriverScene scene;
    scene.run.movement().isInPuddle = true;
    scene.run.StepSeconds(1.0);
    EXPECT_EQ(scene.Clones("WaterSplash(Clone)"), 0u) << "not before the run";

    // Press is used instead of StartRun because StartRun steps a second frame for the release, and
    // the count must be read in the very frame the run starts.
    scene.run.Press({run_testing::kScreenWidth / 2.f, run_testing::kStartPressY});
    ASSERT_EQ(scene.Clones("WaterSplash(Clone)"), 1u) << "in the first frame of the run";
    // More than 0.25 s must pass between two splashes, and a splash comes in the first frame
    // that allows it.
    double last = scene.run.engine.time.time;
    // Comparing the live clones with this total finds new splashes only while the earlier ones
    // still exist, so the loop has to stay shorter than a splash's lifetime.
    size_t splashes = 1;
    for (int frame = 1; frame <= 40; ++frame) {
        scene.run.Step();
        const double now = scene.run.engine.time.time;
        if (scene.Clones("WaterSplash(Clone)") > splashes) {
            ++splashes;
            EXPECT_GT(now - last, 0.25 - 1e-6) << "frame " << frame;
            EXPECT_LT(now - last, 0.25 + 1.0 / 60) << "frame " << frame;
            last = now;
        }
    }
    // Forty frames are about 0.67 s: the first splash, then one near 0.25 s and one near 0.5 s. A
    // fourth would need more than 0.75 s.
    EXPECT_EQ(splashes, 3u);
    const GameObject* splash = scene.run.engine.Find("WaterSplash(Clone)");
    ASSERT_NE(splash, nullptr);
    EXPECT_NEAR(splash->transform().position().y, scene.driver().transform().position().y + 0.14f,
                1e-4f);
}

// The stride multiplier changes within the SlowDown and SpeedUp calls, without a frame. The frame
// at 6 s turns the sweat on first, so that the loss has something to switch off.
TEST(ModelDriverTest, PuddlesSlowTheStrideAndALossHidesTheBodyInAnExplosion) {
    DriverScene scene;
    scene.run.movement().SlowDown();
    EXPECT_FLOAT_EQ(scene.animator().GetFloat("speedMultiplier"), 0.5f);
    scene.run.movement().SpeedUp();
    EXPECT_FLOAT_EQ(scene.animator().GetFloat("speedMultiplier"), 1.f);

    scene.FrameAt(6.f);
    scene.run.level().LoseGame();
    EXPECT_FALSE(scene.driver().skinnedMeshRenderer->gameObject().activeSelf());
    EXPECT_FALSE(scene.Sweating());
    const GameObject* explosion = scene.run.engine.Find("Explosion(Clone)");
    ASSERT_NE(explosion, nullptr);
    EXPECT_NEAR(explosion->transform().position().y, scene.driver().transform().position().y + 1.5f,
                1e-4f);
}

}  // namespace
}  // namespace sw
