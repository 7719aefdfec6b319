#include "ui/feedback_manager.hpp"

#include "platform/engine.hpp"

namespace sw {

void FeedbackManager::Start() {
    spriteRenderer = GetComponent<SpriteRenderer>();
    // Picked from the frame count rather than the game's random stream, so that a word of
    // praise never changes the layouts drawn after it; any sprite is as likely as another.
    if (spriteRenderer && !feedbackSprites.empty()) {
        const uint64_t frame = static_cast<uint64_t>(engine().time.frameCount);
        spriteRenderer->sprite =
            feedbackSprites[(frame * 2654435761u >> 7) % feedbackSprites.size()];
    }
    PopIn();
}

// 0.25 s in, 0.55 s shown, 0.25 s out: 1.05 s from its start.
void FeedbackManager::PopIn() {
    transform().localScale = glm::vec3(0.f);
    engine().tweens.Scale(transform(), 1.f, 0.25f).SetEase(Ease::InOutBounce).OnComplete([this] {
        engine()
            .tweens.Scale(transform(), 0.f, 0.25f)
            .SetEase(Ease::OutBounce)
            .SetDelay(0.55f)
            .OnComplete([this] { engine().Destroy(gameObject()); });
    });
}

}  // namespace sw
