/*
 * Ties the end of the track to the bomb. A defusing on the way is remembered in bombDefused and
 * relabels the sign, so that the trigger can win at once; one that comes after entry only sets the
 * flag here.
 */
#include "track/level_end_controller.hpp"

#include "flow/level_manager.hpp"
#include "platform/engine.hpp"
#include "platform/text_mesh.hpp"

namespace sw {

namespace {

constexpr float kSignSwapSeconds = 0.5f;
constexpr float kSignLeaveSeconds = 0.7f;

}  // namespace

void LevelEndController::Start() {
    LevelManager::Instance(engine()).BombDefusedEvent.Subscribe(*this, [this] { OnBombDefused(); });
}

void LevelEndController::OnBombDefused() {
    bombDefused = true;
    // At the level end the wire bookkeeping wins the level itself, and the sign is gone.
    if (hasEntered || !levelEndText) {
        return;
    }
    Tweens& tweens = engine().tweens;
    Ref<Transform> sign = levelEndText;
    tweens.Scale(*sign, 0.f, kSignSwapSeconds).SetEase(Ease::InBounce).OnComplete([&tweens, sign] {
        // The sign may be destroyed during the 0.5 s shrink, so it is checked again before its
        // text changes at zero size, unseen.
        if (!sign) {
            return;
        }
        if (TextMesh* text = sign->GetComponent<TextMesh>()) {
            text->SetText("Finish");
        }
        tweens.Scale(*sign, 1.f, kSignSwapSeconds);
    });
}

void LevelEndController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) {
        return;
    }
    LevelManager& level = LevelManager::Instance(engine());
    level.EnterLevelEnd();
    if (levelEndText) {
        engine().tweens.Scale(*levelEndText, 0.f, kSignLeaveSeconds).SetEase(Ease::InBounce);
    }
    hasEntered = true;
    if (bombDefused) {
        level.WinGame();
    }
}

}  // namespace sw
