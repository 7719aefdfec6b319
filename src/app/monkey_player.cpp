/*
 * Turns random draws into at most one pointer action or button press per frame, depending on
 * whether the pointer is down. One seeded generator serves every draw, so adding or reordering
 * draws changes what a seed plays.
 */
#include "app/monkey_player.hpp"

#include <algorithm>

#include "platform/engine.hpp"

namespace sw {

void MonkeyPlayer::Feed(Engine& engine, double /*runTime*/) {
    Input& input = engine.input;
    const auto width = static_cast<float>(input.screenWidth());
    const auto height = static_cast<float>(input.screenHeight());
    if (!holding) {
        if (Chance(0.08)) {
            pointer = {Between(0.f, width), Between(0.f, height)};
            input.PointerDown(pointer);
            holding = true;
        } else if (Chance(0.02)) {
            // Reached in about 1.8% of idle frames, 0.92 times 0.02, since the press is drawn
            // first.
            PressAButton(engine);
        }
        return;
    }
    if (Chance(0.04)) {
        input.PointerUp(pointer);
        holding = false;
    } else if (Chance(0.7)) {
        // Now and then off the screen's edge, as a finger slides off it.
        pointer.x = std::clamp(pointer.x + Between(-120.f, 120.f), -50.f, width + 50.f);
        input.PointerMove(pointer);
    }
}

void MonkeyPlayer::PressAButton(Engine& engine) {
    buttons.clear();
    engine.FindObjectsOfType(buttons);
    // Without this return, size() - 1 would wrap round to a huge index.
    if (buttons.empty()) {
        return;
    }
    std::uniform_int_distribution<size_t> pick(0, buttons.size() - 1);
    buttons[pick(random)]->Press();
}

}  // namespace sw
