/*
 * Resets the glow and the stars to invisible each time the object is enabled, then starts delayed
 * tweens that bring them in independently of each other.
 */
#include "ui/reward_animation.hpp"

#include "platform/engine.hpp"

namespace sw {

void RewardAnimation::OnEnable() {
    Tweens& tweens = engine().tweens;
    if (glow) {
        glow->color.w = 0.f;
        tweens.Fade(*glow, glow->color, kGlowAlpha, kGlowSeconds)
            .SetDelay(kGlowDelay)
            .SetEase(Ease::OutQuad)
            .OnComplete([this] {
                // Checked again because the image may have gone during the fade; the endless yoyo
                // then swings between 0.9 and 0.55.
                if (glow) {
                    engine()
                        .tweens.Fade(*glow, glow->color, kGlowLowAlpha, kBreathSeconds)
                        .SetEase(Ease::InOutSine)
                        .SetLoops(-1, LoopType::Yoyo);
                }
            });
    }
    for (size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) {
            continue;
        }
        stars[i]->localScale = glm::vec3(0.f);
        // The delay follows the slot, so an empty slot leaves a gap: the third star starts at 0.9
        // + 2 * 0.15 = 1.2 s.
        tweens.Scale(*stars[i], 1.f, kStarSeconds)
            .SetDelay(kFirstStarDelay + kStarStagger * static_cast<float>(i))
            .SetEase(Ease::OutBack, kStarOvershoot);
    }
}

}  // namespace sw
