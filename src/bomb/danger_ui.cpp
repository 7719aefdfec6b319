/*
 * Pulses the alpha of an overlay image while blinking is on, stepping it by blinkSpeed times the
 * frame time. Defusing, winning or losing, heard through the events subscribed in Start, turns it
 * off.
 */
#include "bomb/danger_ui.hpp"

#include "bomb/blinker.hpp"
#include "flow/level_manager.hpp"
#include "platform/engine.hpp"

namespace sw {

void DangerUI::Start() {
    dangerImage = GetComponent<Image>();
    LevelManager& level = LevelManager::Instance(engine());
    level.BombDefusedEvent.Subscribe(*this, [this] { OnBombDefused(); });
    level.GameWonEvent().Subscribe(*this, [this] { OnBombDefused(); });
    level.GameLostEvent().Subscribe(*this, [this] { OnGameLost(); });
}

void DangerUI::Update() {
    if (isBlinking && dangerImage) {
        float& alpha = dangerImage->color.w;
        alpha = BlinkStep(alpha, movingUp, blinkSpeed * engine().time.deltaTime);
    }
}

void DangerUI::ToggleBlink(bool on) {
    if (on) {
        isBlinking = true;
        return;
    }
    // Resetting both direction and alpha makes the next blink start from clear.
    movingUp = true;
    if (dangerImage) {
        dangerImage->color.w = 0.f;
    }
    isBlinking = false;
}

}  // namespace sw
