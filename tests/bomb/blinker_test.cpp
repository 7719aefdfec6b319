/*
 * Tests a text's blinking alpha at two levels: BlinkStep as a plain function of alpha, direction
 * and step size, then a Blinker running in an engine. The fixture builds a text with a Blinker and
 * a background plate on the level bench, and the tests step frames and read the text's alpha back.
 * Blinking is switched directly, through ToggleBlink or by the level's events, and the direction
 * it keeps between frames is what several checks are about.
 */
#include "bomb/blinker.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "support/frames.hpp"
#include "support/level_bench.hpp"

namespace sw {
namespace {

using support::kFrame;
using support::kStep;

TEST(BlinkStep, MovesTowardTheEndAndTurnsJustInsideIt) {
    struct Case {
        const char* what;
        float alpha;
        bool movingUp;
        float maxDelta;
        float expectedAlpha;
        bool expectedUp;
    };
    const Case cases[] = {
        {"rising", 0.5f, true, 0.1f, 0.6f, true},
        {"falling", 0.5f, false, 0.1f, 0.4f, false},
        {"reaching the top turns down", 0.95f, true, 0.1f, 0.999f, false},
        {"already at the top", 1.f, true, 0.f, 0.999f, false},
        {"reaching the bottom turns up", 0.05f, false, 0.1f, 0.001f, true},
        {"already at the bottom", 0.f, false, 0.f, 0.001f, true},
        {"just after the top turn", 0.999f, false, 0.1f, 0.899f, false},
        {"rising from nothing", 0.f, true, 0.1f, 0.1f, true},
        {"a frozen clock holds", 0.3f, true, 0.f, 0.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // BlinkStep takes the direction by reference and flips it at a turn, so it needs a
        // variable of its own.
        bool up = c.movingUp;
        EXPECT_NEAR(BlinkStep(c.alpha, up, c.maxDelta), c.expectedAlpha, 1e-6f);
        EXPECT_EQ(up, c.expectedUp);
    }
}

class BlinkerTest : public ::testing::Test {
public:
    BlinkerTest() {
        Engine::BuildBatch batch(engine);
        support::BuildLevelBench(engine);
        GameObject& timer = engine.CreateGameObject("Timer");
        text = &timer.AddComponent<TextMesh>();
        text->color = {0.2f, 0.4f, 0.6f, 1.f};
        blinker = &timer.AddComponent<Blinker>();
        blinker->blinkSpeed = 3.f;
        blinker->normalColor = {0.1f, 0.1f, 0.1f, 1.f};
        blinker->redColor = {0.9f, 0.1f, 0.1f, 1.f};
        GameObject& plate = engine.CreateGameObject("Plate", &timer.transform());
        blinker->backgroundMesh = &plate.AddComponent<MeshRenderer>();
    }

    void Step() { engine.Frame(kFrame); }

    MemoryPrefsStorage storage;
    // Declared after the storage because members are built in declaration order and the engine is
    // constructed from it.
    Engine engine{3, storage};
    Ref<TextMesh> text;
    Ref<Blinker> blinker;
};

TEST_F(BlinkerTest, ABlinkGoesDownAndUpAtBlinkSpeed) {
    Step();
    blinker->isBlinking = true;
    float previous = text->color.w;
    bool turnedAtTop = false;
    bool turnedAtBottom = false;
    // Two full blinks at 3 alpha a second take about 80 frames.
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        const float alpha = text->color.w;
        // At 3 alpha a second a frame may move the alpha by 0.05 at most; the clamp at a turn only
        // shortens that step.
        ASSERT_LE(std::abs(alpha - previous), blinker->blinkSpeed * kStep + 1e-5f) << frame;
        ASSERT_GE(alpha, 0.f);
        ASSERT_LE(alpha, 1.f);
        // Compared exactly, since a turn leaves the alpha at the limit itself and not somewhere
        // near it.
        turnedAtTop = turnedAtTop || alpha == 0.999f;
        turnedAtBottom = turnedAtBottom || alpha == 0.001f;
        previous = alpha;
    }
    EXPECT_TRUE(turnedAtTop);
    EXPECT_TRUE(turnedAtBottom);
    EXPECT_EQ(glm::vec3(text->color), glm::vec3(0.2f, 0.4f, 0.6f)) << "only the alpha blinks";
}

TEST_F(BlinkerTest, NotBlinkingShowsTheTextOpaqueEveryFrame) {
    Step();
    for (float alpha : {0.f, 0.25f, 0.999f}) {
        // Whatever alpha was written in between, the next frame puts it back to 1 and leaves the
        // colour alone.
        text->color.w = alpha;
        Step();
        EXPECT_EQ(text->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.f)) << alpha;
    }
}

TEST_F(BlinkerTest, SwitchingOffShowsFullAlphaAndTheNextBlinkRisesFirst) {
    Step();
    blinker->ToggleBlink(true);
    EXPECT_TRUE(blinker->isBlinking);
    // Past the top turn, so the blink is falling.
    for (int frame = 0; frame < 10; ++frame) {
        Step();
    }
    // One frame reaches the turn at 0.999 and nine more fall by 0.05, which leaves about 0.55.
    ASSERT_LT(text->color.w, 0.999f);

    blinker->ToggleBlink(false);
    EXPECT_FALSE(blinker->isBlinking);
    EXPECT_EQ(text->color.w, 1.f);

    // Halfway leaves room both ways: a rise gives 0.55, while a blink that kept its old falling
    // direction would give 0.45.
    text->color.w = 0.5f;
    blinker->ToggleBlink(true);
    Step();
    EXPECT_NEAR(text->color.w, 0.5f + blinker->blinkSpeed * kStep, 1e-5f);
}

TEST_F(BlinkerTest, TheDefusalAndTheWinSwitchItOffTheLossDoesNot) {
    struct Case {
        const char* what;
        void (*raise)(LevelManager&);
        bool switchesOff;
    };
    const Case cases[] = {
        {"defused", [](LevelManager& l) { l.BombDefusedEvent.Raise(); }, true},
        {"won", [](LevelManager& l) { l.GameWonEvent().Raise(); }, true},
        {"lost", [](LevelManager& l) { l.GameLostEvent().Raise(); }, false},
    };
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Switched on again for each case, because the one before may have left it off.
        blinker->ToggleBlink(true);
        text->color.w = 0.4f;
        c.raise(LevelManager::Instance(engine));
        // No frame runs between the event and these checks, so the switch has to happen inside the
        // event, and after a loss the alpha is still the 0.4 written above.
        EXPECT_EQ(blinker->isBlinking, !c.switchesOff);
        EXPECT_EQ(text->color.w, c.switchesOff ? 1.f : 0.4f);
    }
}

TEST_F(BlinkerTest, SetColorPaintsTheBackground) {
    Step();
    blinker->SetColor(true);
    EXPECT_EQ(blinker->backgroundMesh->material().color, blinker->redColor);
    blinker->SetColor(false);
    EXPECT_EQ(blinker->backgroundMesh->material().color, blinker->normalColor);

    // Destroying the plate empties the blinker's reference to it, and SetColor has to cope with
    // that.
    engine.DestroyImmediate(blinker->backgroundMesh->gameObject());
    blinker->SetColor(true);  // without a background there is nothing to paint
    EXPECT_FALSE(blinker->backgroundMesh);
}

}  // namespace
}  // namespace sw
