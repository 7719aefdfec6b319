/*
 * Feeds pointer events to an Input frame by frame and checks the mouse-style values read back.
 * BeginFrame opens a frame with the screen size and clears the motion and the down and up flags of
 * the frame before, while a held button carries over. Pointer events then add to the current
 * frame, so the checks come after the events and before the next BeginFrame.
 */
#include "platform/input.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace sw {
namespace {

TEST(InputTest, MouseXIsTheSameForTheSameShareOfTheScreenAtAnyWidth) {
    struct Case {
        int width;
        int height;
    };
    const Case screens[] = {{1080, 1920}, {540, 960}, {720, 1280}, {2160, 3840}, {1920, 1080}};
    for (const float share : {0.1f, -0.25f}) {
        for (const Case& screen : screens) {
            Input input;
            const float width = static_cast<float>(screen.width);
            input.BeginFrame(screen.width, screen.height);
            input.PointerDown({0.5f * width, 100.f});
            EXPECT_EQ(input.mouseX(), 0.f);  // landing is not motion

            input.BeginFrame(screen.width, screen.height);
            // On the 540 pixel screen a share of 0.1 goes from 270 to 324. Those 54 pixels count
            // double against a width of 1080 and give 10.8 again; a share of -0.25 gives -27 on
            // every screen.
            input.PointerMove({(0.5f + share) * width, 140.f});
            // A tenth of a 1080 pixel wide screen is 108 pixels: 10.8 units.
            EXPECT_NEAR(input.GetAxis("Mouse X"), share * 108.f, 1e-3f)
                << share << " of " << screen.width << " pixels";
            EXPECT_EQ(input.GetAxis("Mouse X"), input.mouseX());
            // The pointer also moved 40 pixels in y, which must not show up on this axis.
            EXPECT_EQ(input.GetAxis("Mouse Y"), 0.f);
        }
    }
}

TEST(InputTest, MouseXAddsUpTheMovesOfAFrameAndStartsAfreshEachFrame) {
    Input input;
    input.BeginFrame(1080, 1920);
    input.PointerDown({100.f, 100.f});
    input.BeginFrame(1080, 1920);
    input.PointerMove({150.f, 100.f});
    input.PointerMove({130.f, 300.f});
    // The way to the release point counts as motion too: 50 - 20 + 30 = 60 pixels. Without it the
    // sum would be 30 pixels, or 3 units.
    input.PointerUp({160.f, 300.f});
    EXPECT_NEAR(input.mouseX(), 6.f, 1e-4f);  // 60 pixels in all
    EXPECT_EQ(input.mousePosition(), glm::vec2(160.f, 300.f));
    input.BeginFrame(1080, 1920);
    EXPECT_EQ(input.mouseX(), 0.f);

    // The next touch starts where it lands, not where the last one ended.
    input.PointerDown({900.f, 100.f});
    // Measured from the last release at x = 160, this landing would count as 740 pixels, or 74
    // units.
    EXPECT_EQ(input.mouseX(), 0.f);
}

TEST(InputTest, DownAndUpLastOneFrameAndHeldLastsInBetween) {
    struct Frame {
        enum { Nothing, Down, Move, Up, Tap } event;
        bool down;
        bool held;
        bool up;
    };
    // The flags are down, held and up, read after the frame's events. Held is already true in the
    // frame of the press and already false in that of the release, so a tap shows both edges
    // without being held.
    const Frame frames[] = {
        {Frame::Nothing, false, false, false}, {Frame::Down, true, true, false},
        {Frame::Nothing, false, true, false},  {Frame::Move, false, true, false},
        {Frame::Up, false, false, true},       {Frame::Nothing, false, false, false},
        {Frame::Tap, true, false, true},  // down and up within one frame
        {Frame::Nothing, false, false, false},
    };
    Input input;
    int index = 0;
    for (const Frame& frame : frames) {
        input.BeginFrame(1080, 1920);
        switch (frame.event) {
            case Frame::Nothing:
                break;
            case Frame::Down:
                input.PointerDown({10.f, 10.f});
                break;
            case Frame::Move:
                input.PointerMove({20.f, 10.f});
                break;
            case Frame::Up:
                input.PointerUp({20.f, 10.f});
                break;
            case Frame::Tap:
                input.PointerDown({30.f, 10.f});
                input.PointerUp({30.f, 10.f});
                break;
        }
        EXPECT_EQ(input.GetMouseButtonDown(), frame.down) << "frame " << index;
        EXPECT_EQ(input.GetMouseButton(), frame.held) << "frame " << index;
        EXPECT_EQ(input.GetMouseButtonUp(), frame.up) << "frame " << index;
        ++index;
    }
}

TEST(InputTest, AScreenWithNoSizeGivesFiniteMotion) {
    Input input;
    // Motion is relative to the screen width, so a zero used as it is would put a division by zero
    // into mouseX.
    input.BeginFrame(0, 0);
    input.PointerDown({0.f, 0.f});
    input.PointerMove({1.f, 0.f});
    EXPECT_TRUE(std::isfinite(input.mouseX()));
    EXPECT_GT(input.screenWidth(), 0);
    EXPECT_GT(input.screenHeight(), 0);
}

}  // namespace
}  // namespace sw
