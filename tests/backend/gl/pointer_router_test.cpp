/*
 * Follows pointer events from window coordinates to the game's input state and UI. Events are
 * pushed into a PointerRouter's queue, and Apply hands them to the engine's input one frame at a
 * time, holding some back when a frame cannot show them all. The fixture begins an input frame,
 * applies the queue and sums up the result as a short text, so a test reads as a list of frames.
 * The last test checks that Apply also reaches buttons.
 */
#include "backend/gl/pointer_router.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/ui.hpp"

namespace sw {
namespace {

// Window y runs down from the top, so it is flipped and then scaled to the framebuffer: 900 in a
// window 960 high is 60 from the bottom, or 120 on a framebuffer 1920 high. The result is not
// clamped, so a drag outside the window gives values below zero.
TEST(PointerRouterTest, CursorPositionsBecomePixelsFromTheBottomLeft) {
    struct Case {
        glm::dvec2 cursor;
        glm::ivec2 window;
        glm::ivec2 framebuffer;
        glm::vec2 pixels;
    };
    const Case cases[] = {
        {{0.0, 0.0}, {540, 960}, {540, 960}, {0.f, 960.f}},
        {{540.0, 960.0}, {540, 960}, {540, 960}, {540.f, 0.f}},
        {{100.0, 900.0}, {540, 960}, {540, 960}, {100.f, 60.f}},
        // A high-density screen has two framebuffer pixels to a window unit.
        {{100.0, 900.0}, {540, 960}, {1080, 1920}, {200.f, 120.f}},
        // Outside the window while dragging.
        {{-10.0, 1000.0}, {540, 960}, {540, 960}, {-10.f, -40.f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 got = CursorToPixels(c.cursor, c.window, c.framebuffer);
        EXPECT_FLOAT_EQ(got.x, c.pixels.x) << c.cursor.x << "," << c.cursor.y;
        EXPECT_FLOAT_EQ(got.y, c.pixels.y) << c.cursor.x << "," << c.cursor.y;
    }
}

class PointerRouterFrames : public ::testing::Test {
protected:
    // "D" pressed this frame, "H" held, "U" released this frame, and the position.
    std::string Frame() {
        // The input frame must begin before Apply, so that the press and release read below are
        // those of this frame's events.
        engine.input.BeginFrame(540, 960);
        router.Apply(engine);
        const Input& input = engine.input;
        std::string text;
        text += input.GetMouseButtonDown() ? "D" : "";
        text += input.GetMouseButton() ? "H" : "";
        text += input.GetMouseButtonUp() ? "U" : "";
        text += " " + std::to_string(static_cast<int>(input.mousePosition().x));
        return text;
    }

    MemoryPrefsStorage storage;
    Engine engine{1, storage};
    PointerRouter router;
};

// A release waits for the next frame if its press came in this one, and later events wait behind
// it to keep their order. So frame one stops at the move to 20, before the release at 30. Frame
// two takes that release and the press at 40, then stops again before the release at 50.
TEST_F(PointerRouterFrames, AQuickClickIsAPressThenARelease) {
    using Kind = PointerEvent::Kind;
    router.Push({Kind::Down, {10.f, 10.f}});
    router.Push({Kind::Move, {20.f, 10.f}});
    router.Push({Kind::Up, {30.f, 10.f}});
    router.Push({Kind::Down, {40.f, 10.f}});
    router.Push({Kind::Up, {50.f, 10.f}});
    EXPECT_EQ(Frame(), "DH 20");
    // The first release and the second press share a frame; the second release waits.
    EXPECT_EQ(Frame(), "DHU 40");
    EXPECT_EQ(Frame(), "U 50");
    // With the queue empty, the flags clear but the position stays where the last event left it.
    EXPECT_EQ(Frame(), " 50");
}

TEST_F(PointerRouterFrames, ADragMovesWithinOneFrame) {
    using Kind = PointerEvent::Kind;
    router.Push({Kind::Down, {10.f, 10.f}});
    EXPECT_EQ(Frame(), "DH 10");
    router.Push({Kind::Move, {60.f, 10.f}});
    router.Push({Kind::Move, {110.f, 10.f}});
    EXPECT_EQ(Frame(), "H 110");
    // Both moves count: 10 to 110 is 100 pixels, doubled to 200 because the axis is measured as on
    // a screen 1080 wide. A drag thus turns out the same at different window widths.
    EXPECT_FLOAT_EQ(engine.input.mouseX(), 100.f * 1080.f / 540.f * Input::kAxisPixelScale);
    router.Push({Kind::Up, {120.f, 10.f}});
    EXPECT_EQ(Frame(), "U 120");
}

TEST_F(PointerRouterFrames, AReleaseOverAButtonPressesIt) {
    GameObject& canvas = engine.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& object = engine.CreateGameObject("Go", &canvas.transform());
    object.AddComponent<RectTransform>().sizeDelta = {200.f, 200.f};
    int presses = 0;
    object.AddComponent<Button>().onClick.Subscribe(object.transform(), [&] { ++presses; });
    using Kind = PointerEvent::Kind;
    // The middle of the 540 x 960 window, where the button sits.
    const glm::vec2 center{270.f, 480.f};
    // Pressed outside, released over it: a release is what counts.
    router.Push({Kind::Down, {10.f, 10.f}});
    // Run between the pushes so that press and release fall in separate frames. No engine frame
    // runs in this test, so Apply itself finds the button and calls onClick.
    Frame();
    router.Push({Kind::Up, center});
    Frame();
    EXPECT_EQ(presses, 1);
    router.Push({Kind::Down, center});
    Frame();
    router.Push({Kind::Up, {10.f, 10.f}});
    Frame();
    // Pressed on the button but released away from it, so the count stays at 1.
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace sw
