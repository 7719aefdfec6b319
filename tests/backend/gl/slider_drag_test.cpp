/*
 * Drives a slider through the same path as the game: an event is queued, applied to the input, and
 * then an engine frame lets the slider react. The fixture lays out one bar, and the tests check
 * which presses take hold of it and how the pointer's x becomes a value.
 */
#include "backend/gl/pointer_router.hpp"

#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/ui.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

// A 600 x 40 slider in the middle of a 1080 x 1920 canvas, seen on a 540 x 960 window: it
// spans x 120 to 420 at y 480.
class SliderDragTest : public ::testing::Test {
protected:
    SliderDragTest() {
        GameObject& canvas = engine.CreateGameObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& bar = engine.CreateGameObject("Bar", &canvas.transform());
        bar.AddComponent<RectTransform>().sizeDelta = {600.f, 40.f};
        slider = &bar.AddComponent<Slider>();
        slider->minValue = 0.05f;
        slider->maxValue = 0.3f;
        slider->value = 0.1f;
    }
    // The order matters: Apply fills the input that the engine frame then reads. One event per
    // frame keeps each step's effect separate.
    void Frame(PointerEvent::Kind kind, glm::vec2 at) {
        router.Push({kind, at});
        engine.input.BeginFrame(540, 960);
        router.Apply(engine);
        engine.Frame(support::kFrame);
    }

    MemoryPrefsStorage storage;
    Engine engine{1, storage};
    PointerRouter router;
    Slider* slider = nullptr;
};

TEST_F(SliderDragTest, APressOnTheSliderDragsItUntilTheRelease) {
    Frame(PointerEvent::Kind::Down, {360.f, 480.f});
    // The press alone sets the value: (360 - 120) / 300 is 0.8 of the way along a range of 0.25,
    // giving 0.25.
    EXPECT_NEAR(slider->value, 0.05f + 0.8f * 0.25f, 1e-5f);
    Frame(PointerEvent::Kind::Move, {0.f, 700.f});  // past the left end, off the bar
    // Once held, only x counts and the value stops at the ends, however far off the bar the
    // pointer goes.
    EXPECT_FLOAT_EQ(slider->value, 0.05f);
    Frame(PointerEvent::Kind::Move, {500.f, 480.f});
    EXPECT_FLOAT_EQ(slider->value, 0.3f);
    Frame(PointerEvent::Kind::Up, {500.f, 480.f});
    Frame(PointerEvent::Kind::Move, {200.f, 480.f});
    // Still dragging, x 200 would have given about 0.117.
    EXPECT_FLOAT_EQ(slider->value, 0.3f);
}

TEST_F(SliderDragTest, APressBesideItOrOnADisplayOnlyBarLeavesItAlone) {
    // The bar is 20 pixels high here, from y 470 to 490, so this press misses. Sliding onto it
    // afterwards with the button down does not take hold.
    Frame(PointerEvent::Kind::Down, {360.f, 540.f});
    Frame(PointerEvent::Kind::Move, {130.f, 480.f});
    EXPECT_FLOAT_EQ(slider->value, 0.1f);
    // Ends the first press, so that the next Down is a new one and only interactable can stop it.
    Frame(PointerEvent::Kind::Up, {130.f, 480.f});
    slider->interactable = false;
    Frame(PointerEvent::Kind::Down, {360.f, 480.f});
    EXPECT_FLOAT_EQ(slider->value, 0.1f);
}

}  // namespace
}  // namespace sw
