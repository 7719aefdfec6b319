#pragma once

#include <vector>

#include "platform/component.hpp"
#include "platform/mesh_renderer.hpp"

namespace sw {

// A word of praise that pops in, lingers and pops out, then takes its object with it.
class FeedbackManager final : public ComponentOf<FeedbackManager> {
public:
    Ref<SpriteRenderer> spriteRenderer;
    std::vector<const char*> feedbackSprites;  // at least one

    void Start() override;
    void PopIn();
};

}  // namespace sw
