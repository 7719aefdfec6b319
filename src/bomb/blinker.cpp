/*
 * Fades the countdown text's alpha up and down while blinking is on, and holds it at 1 otherwise.
 * The blink keeps no timer: each Update reads the alpha back from the text, passes it through
 * BlinkStep and writes the result, with movingUp carrying the direction between frames. The
 * level's defused and won events both end in ToggleBlink(false).
 */
#include "bomb/blinker.hpp"

#include "flow/level_manager.hpp"
#include "platform/engine.hpp"
#include "platform/math_util.hpp"

namespace sw {

namespace {

// Just inside the ends, so the next step moves away from the end it turned at.
constexpr float kTopTurn = 0.999f;
constexpr float kBottomTurn = 0.001f;

}  // namespace

// Rising from 0.95 with maxDelta 0.1 reaches the end, so it returns 0.999 and flips movingUp; the
// next call falls to 0.899.
float BlinkStep(float alpha, bool& movingUp, float maxDelta) {
    alpha = MoveTowards(alpha, movingUp ? 1.f : 0.f, maxDelta);
    if (alpha >= 1.f && movingUp) {
        movingUp = false;
        return kTopTurn;
    }
    if (alpha <= 0.f && !movingUp) {
        movingUp = true;
        return kBottomTurn;
    }
    return alpha;
}

void Blinker::Start() {
    countdownText = GetComponent<TextMesh>();
    LevelManager& level = LevelManager::Instance(engine());
    level.BombDefusedEvent.Subscribe(*this, [this] { OnBombDefused(); });
    level.GameWonEvent().Subscribe(*this, [this] { OnBombDefused(); });
}

void Blinker::Update() {
    if (!countdownText) {
        return;
    }
    if (isBlinking) {
        SetAlpha(BlinkStep(countdownText->color.w, movingUp, blinkSpeed * engine().time.deltaTime));
    } else {
        SetAlpha(1.f);
    }
}

void Blinker::ToggleBlink(bool on) {
    if (on) {
        isBlinking = true;
        return;
    }
    // The text rests at alpha 1, so the next blink's first step meets the top at once and turns to
    // falling.
    movingUp = true;
    SetAlpha(1.f);
    isBlinking = false;
}

void Blinker::SetColor(bool isRed) {
    if (backgroundMesh) {
        backgroundMesh->material().color = isRed ? redColor : normalColor;
    }
}

void Blinker::SetAlpha(float alpha) {
    if (countdownText) {
        countdownText->color.w = alpha;
    }
}

}  // namespace sw
