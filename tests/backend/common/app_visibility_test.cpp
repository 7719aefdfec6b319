/*
 * Plays the gameplay scene until the bomb counts down, then hides and shows the window, checking
 * that both the game clock and the countdown stop and later go on from where they stood.
 */
#include "backend/common/app_visibility.hpp"

#include <gtest/gtest.h>

#include "bomb/bomb.hpp"
#include "content/scenes.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

class AppVisibilityTest : public ::testing::Test {
protected:
    void Step(int frames = 1) { support::Step(engine, frames); }

    // Must stay above the engine, which is constructed from it.
    MemoryPrefsStorage storage;
    Engine engine{3, storage};
};

TEST_F(AppVisibilityTest, AHiddenWindowFreezesTheCountdownUntilItComesBack) {
    engine.SetBuildList(content::BuildList());
    engine.LoadScene(content::kGameplayScene);
    Step(10);
    support::StartRun(engine);
    Bomb* bomb = engine.FindObjectOfType<Bomb>();
    ASSERT_NE(bomb, nullptr);
    Step(30);
    ASSERT_EQ(bomb->state, Bomb::State::Countdown);

    SetAppVisible(engine, false);
    const float frozenAt = bomb->remainingTime;
    const double clock = engine.time.time;
    Step(120);
    // Exact equality is meant: not one frame's time may leak through.
    EXPECT_EQ(bomb->remainingTime, frozenAt);
    EXPECT_EQ(engine.time.time, clock);

    SetAppVisible(engine, true);
    Step(60);
    // The 60 frames should add about one second; 0.9 leaves room for rounding.
    EXPECT_GT(engine.time.time, clock + 0.9);
    EXPECT_LT(bomb->remainingTime, frozenAt - 0.9f);
}

}  // namespace
}  // namespace sw
