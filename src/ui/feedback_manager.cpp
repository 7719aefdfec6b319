#include "ui/feedback_manager.hpp"

#include "platform/engine.hpp"

namespace sw {

void FeedbackManager::Start() {
    spriteRenderer = GetComponent<SpriteRenderer>();
    if (spriteRenderer && !feedbackSprites.empty()) {
        const int count = static_cast<int>(feedbackSprites.size());
        spriteRenderer->sprite =
            feedbackSprites[static_cast<size_t>(engine().random.Range(0, count))];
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
