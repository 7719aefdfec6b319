#include "backend/common/app_visibility.hpp"

#include <gtest/gtest.h>

#include "bomb/bomb.hpp"
#include "content/scenes.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"

namespace sw {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AppVisibilityTest : public ::testing::Test {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.input.BeginFrame(1080, 1920);
            engine.Frame(kFrame);
        }
    }

    MemoryPrefsStorage storage;
    Engine engine{3, storage};
};

TEST_F(AppVisibilityTest, AHiddenWindowFreezesTheCountdownUntilItComesBack) {
    engine.SetBuildList(content::BuildList());
    engine.LoadScene(content::kGameplayScene);
    Step(10);
    engine.input.BeginFrame(1080, 1920);
    engine.input.PointerDown({540.f, 300.f});
    engine.Frame(kFrame);
    engine.input.BeginFrame(1080, 1920);
    engine.input.PointerUp({540.f, 300.f});
    engine.Frame(kFrame);
    Bomb* bomb = engine.FindObjectOfType<Bomb>();
    ASSERT_NE(bomb, nullptr);
    Step(30);
    ASSERT_EQ(bomb->state, Bomb::State::Countdown);

    SetAppVisible(engine, false);
    const float frozenAt = bomb->remainingTime;
    const double clock = engine.time.time;
    Step(120);
    EXPECT_EQ(bomb->remainingTime, frozenAt);
    EXPECT_EQ(engine.time.time, clock);

    SetAppVisible(engine, true);
    Step(60);
    EXPECT_GT(engine.time.time, clock + 0.9);
    EXPECT_LT(bomb->remainingTime, frozenAt - 0.9f);
}

}  // namespace
}  // namespace sw
