/*
 * Feeds pointer presses and releases into a gameplay scene and checks the on-screen hand, its tap
 * animation and the rings it spawns, then the slider that sets steering sensitivity. The hand
 * tests work along a timeline: a press shows the hand, a release schedules HideCursor a second
 * later, and another press in between cancels it. Hand visibility is read from its x scale, 1 when
 * shown and 0 when hidden.
 */
#include "runner/cursor_controller.hpp"

#include <clocale>

#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "run_fixture.hpp"
#include "runner/sensitivity_ui.hpp"
#include "runner/tap_indicator.hpp"

namespace sw {
namespace {

using run_testing::RunScene;

constexpr glm::vec2 kAt{540.f, 1700.f};

class CursorControllerTest : public ::testing::Test {
protected:
    CursorController& cursor() const { return *run.engine.FindObjectOfType<CursorController>(); }
    float HandScale() const { return cursor().hand->transform().localScale.x; }
    int Indicators() const { return cursor().tapIndicatorLocation->childCount(); }

    RunScene run{RunScene::Kind::Gameplay};
};

TEST_F(CursorControllerTest, TheHandGrowsInAtTheStartAndFollowsThePointer) {
    run.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(HandScale(), 1.f);
    run.Press(kAt);
    const Camera& camera = *Camera::main(run.engine);
    // Projects the hand's world position back to the screen, which must return the pressed pixel;
    // z is the distance in front of the camera, held at 6.
    const glm::vec3 screen = camera.WorldToScreenPoint(cursor().transform().position());
    EXPECT_NEAR(screen.x, kAt.x, 0.5f);
    EXPECT_NEAR(screen.y, kAt.y, 0.5f);
    EXPECT_NEAR(screen.z, 6.f, 1e-3f);
}

TEST_F(CursorControllerTest, TheHandShrinksASecondAfterTheRelease) {
    run.Press(kAt);
    run.Release();
    run.StepSeconds(0.9);
    EXPECT_FLOAT_EQ(HandScale(), 1.f);
    // Now 1.5 s after the release: the one-second delay is over and the shrinking has finished.
    run.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(HandScale(), 0.f);
}

TEST_F(CursorControllerTest, APressWithinASecondOfTheReleaseCancelsTheHide) {
    run.Press(kAt);
    run.Release();
    run.StepSeconds(0.5);
    run.Press(kAt);
    EXPECT_FALSE(cursor().IsInvoking("HideCursor"));
    // Long enough for the first release's hide to have run and finished, had it survived the
    // second press.
    run.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(HandScale(), 1.f);
}

TEST_F(CursorControllerTest, APressAndAReleaseInOneFrameDoBoth) {
    run.StepSeconds(0.5);
    // Both events arrive before a single frame, so code that looked only at whether the pointer is
    // down now would miss the tap.
    run.Step([](Input& input) {
        input.PointerDown(kAt);
        input.PointerUp(kAt);
    });
    EXPECT_EQ(Indicators(), 1);
    EXPECT_TRUE(cursor().IsInvoking("HideCursor"));
    EXPECT_TRUE(cursor().handAnimation->isPlaying());
    run.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(HandScale(), 0.f);
}

// Each ring removes itself when its animation ends, so presses never pile them up.
TEST_F(CursorControllerTest, TapIndicatorsDestroyThemselves) {
    for (int i = 0; i < 5; ++i) {
        run.Press(kAt);
        run.Release();
    }
    // Not exactly 5, because early rings may already have ended while the later presses were
    // played.
    EXPECT_GE(Indicators(), 1);
    run.StepSeconds(0.5);
    EXPECT_EQ(Indicators(), 0);
}

TEST_F(CursorControllerTest, APressWhileTheTapPlaysRestartsIt) {
    run.Press(kAt);
    run.StepSeconds(0.1);
    Animation& tap = *cursor().handAnimation;
    ASSERT_TRUE(tap.isPlaying());
    EXPECT_GT(tap.time(), 0.05f);
    run.Release();
    run.Press(kAt);
    EXPECT_TRUE(tap.isPlaying());
    // At most about one frame (1/60 s, roughly 0.017) may have passed since the restart; without
    // it the time would exceed the 0.05 seen above.
    EXPECT_LT(tap.time(), 0.02f);
}

TEST(SensitivityUITest, TheSliderSetsTheSteeringGainEveryFrameAndShowsTenTimesIt) {
    RunScene run{RunScene::Kind::Gameplay};
    SensitivityUI& ui = *run.engine.FindObjectOfType<SensitivityUI>(true);
    // The settings panel is hidden until opened; the slider works while it shows.
    ui.gameObject().transform().parent()->gameObject().SetActive(true);
    run.Step();
    EXPECT_EQ(ui.valueDisplay->text(), "1.1");
    ui.slider->value = 0.35f;
    run.Step();
    EXPECT_FLOAT_EQ(run.movement().dragspeed, 0.35f);
    EXPECT_EQ(ui.valueDisplay->text(), "3.5");
    // A value written from elsewhere lasts only until the next frame, when the slider's 0.35
    // overwrites it.
    run.movement().dragspeed = 2.f;
    run.Step();
    EXPECT_FLOAT_EQ(run.movement().dragspeed, 0.35f);
}

TEST(SensitivityUITest, FormatsOneDecimalWithTheCulturesSeparator) {
    EXPECT_EQ(std::string(SensitivityUI::FormatOneDecimal(0.35f * 10.f, ".").data()), "3.5");
    EXPECT_EQ(std::string(SensitivityUI::FormatOneDecimal(0.35f * 10.f, ",").data()), "3,5");
    EXPECT_EQ(std::string(SensitivityUI::FormatOneDecimal(12.f, ",").data()), "12,0");
    EXPECT_EQ(std::string(SensitivityUI::FormatOneDecimal(0.04f, ".").data()), "0.0");
    // -1.25 lies exactly halfway and goes to the even digit, giving -1.2 and not -1.3.
    EXPECT_EQ(std::string(SensitivityUI::FormatOneDecimal(-1.25f, ".").data()), "-1.2");
}

}  // namespace
}  // namespace sw
