/*
 * Checks the blinking danger overlay through the alpha of its image. The fixture builds a level
 * bench and a red, fully clear overlay, then the tests advance it frame by frame. Blinking must
 * raise the alpha from zero and turn at the top, while switching it off, directly or through a
 * level event, must clear it.
 */
#include "bomb/danger_ui.hpp"

#include <algorithm>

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

class DangerUITest : public ::testing::Test {
public:
    DangerUITest() {
        Engine::BuildBatch batch(engine);
        support::BuildLevelBench(engine);
        GameObject& overlay = engine.CreateGameObject("DangerOverlay");
        image = &overlay.AddComponent<Image>();
        image->color = {1.f, 0.f, 0.f, 0.f};
        danger = &overlay.AddComponent<DangerUI>();
        danger->blinkSpeed = 2.f;
    }

    void Step() { engine.Frame(kFrame); }

    MemoryPrefsStorage storage;
    Engine engine{3, storage};
    Ref<Image> image;
    Ref<DangerUI> danger;
};

TEST_F(DangerUITest, BlinkingRaisesTheOverlayFromClearAndTurnsAtTheTop) {
    Step();
    danger->ToggleBlink(true);
    Step();
    // One frame after switching on, the alpha has risen by speed times step, so with blinkSpeed 2
    // it climbs at 2 per second.
    EXPECT_NEAR(image->color.w, danger->blinkSpeed * kStep, 1e-6f);
    float highest = 0.f;
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        highest = std::max(highest, image->color.w);
    }
    // Exact equality is intended: the alpha has to land on 0.999 itself, neither stopping short of
    // it nor overshooting.
    EXPECT_EQ(highest, 0.999f);
    EXPECT_LT(image->color.w, 0.999f) << "falling again after the top";
    EXPECT_EQ(glm::vec3(image->color), glm::vec3(1.f, 0.f, 0.f));
}

TEST_F(DangerUITest, NotBlinkingLeavesTheOverlayAsItIs) {
    Step();
    image->color.w = 0.4f;
    Step();
    // With blinking off, a frame must not write the alpha, so a value set from outside survives.
    EXPECT_EQ(image->color.w, 0.4f);
}

TEST_F(DangerUITest, SwitchedOffTheOverlayIsClear) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; both arguments
        // are passed to every case, and each uses the one it needs.
        void (*off)(DangerUI&, LevelManager&);
    };
    const Case cases[] = {
        {"by the driver", [](DangerUI& d, LevelManager&) { d.ToggleBlink(false); }},
        {"defused", [](DangerUI&, LevelManager& l) { l.BombDefusedEvent.Raise(); }},
        {"won", [](DangerUI&, LevelManager& l) { l.GameWonEvent().Raise(); }},
        {"lost", [](DangerUI&, LevelManager& l) { l.GameLostEvent().Raise(); }},
    };
    Step();
    // The cases share one engine and overlay, so each also starts from whatever the previous one
    // left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        danger->ToggleBlink(true);
        for (int frame = 0; frame < 40; ++frame) {
            Step();  // past the top: falling
        }
        c.off(*danger, LevelManager::Instance(engine));
        // Checked before another frame runs, so the switch-off has to take effect within the call
        // or event itself. The step that follows shows that the next frame does not bring the
        // colour back.
        EXPECT_FALSE(danger->isBlinking);
        EXPECT_EQ(image->color.w, 0.f);
        Step();
        EXPECT_EQ(image->color.w, 0.f);

        // Back on, it rises from clear rather than turning at the bottom first.
        danger->ToggleBlink(true);
        Step();
        EXPECT_NEAR(image->color.w, danger->blinkSpeed * kStep, 1e-6f);
        // Leaves blinking off, so the next case begins with a real switch from off to on.
        danger->ToggleBlink(false);
    }
}

}  // namespace
}  // namespace sw
