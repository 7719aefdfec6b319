#include "ui/game_play_screen.hpp"

#include "platform/engine.hpp"

namespace sw {

// The enabling comes first, but the fade reads its starting alpha on its first update, after
// this has made the overlay black.
void GamePlayScreen::Start() {
    FadeIn->color = {0.f, 0.f, 0.f, 1.f};
}

void GamePlayScreen::Show() {
    engine().tweens.Fade(*FadeIn, FadeIn->color, 0.f, 0.3f).SetEase(Ease::OutSine);
}

}  // namespace sw
