#pragma once

#include <vector>

#include "platform/component.hpp"
#include "platform/ui.hpp"

namespace sw {

// The won panel's reward, played over its entry each time it is shown: a warm glow swells
// behind the card and then breathes, and the stars pop in one after another once the level
// number has landed.
class RewardAnimation final : public ComponentOf<RewardAnimation> {
public:
    static constexpr float kGlowDelay = 0.2f;
    static constexpr float kGlowSeconds = 0.5f;
    static constexpr float kGlowAlpha = 0.9f;
    static constexpr float kGlowLowAlpha = 0.55f;
    static constexpr float kBreathSeconds = 0.9f;
    static constexpr float kFirstStarDelay = 0.9f;
    static constexpr float kStarStagger = 0.15f;
    static constexpr float kStarSeconds = 0.35f;
    // A pop with a kick, past its size and back.
    static constexpr float kStarOvershoot = 3.f;

    std::vector<Ref<Transform>> stars;
    Ref<Image> glow;

    void OnEnable() override;
};

}  // namespace sw
