#pragma once

#include <span>

#include "platform/component.hpp"
#include "platform/mesh_renderer.hpp"

namespace sw {

// A word of praise that pops in, lingers and pops out, then takes its object with it.
class FeedbackManager final : public ComponentOf<FeedbackManager> {
public:
    Ref<SpriteRenderer> spriteRenderer;
    // At least one. Words that live as long as the game, so a clone shares them.
    std::span<const char* const> feedbackSprites;

    void Start() override;
    void PopIn();
};

}  // namespace sw
