#include "ui/level_state_hint.hpp"

#include <cmath>

#include "platform/engine.hpp"
#include "platform/singleton.hpp"

namespace sw {

namespace {

// Never fainter than this, so the prompt stays readable at the bottom of its pulse.
constexpr float kLowestAlpha = 0.85f;

}  // namespace

void LevelStateHint::Start() {
    text = gameObject().GetComponent<TextMesh>();
}

void LevelStateHint::Update() {
    if (!text) {
        return;
    }
    const LevelManager* level = FindInstance<LevelManager>(engine());
    const bool shown = level != nullptr && level->state == state;
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(engine().time.time) * pulseSpeed);
    text->color.w = shown ? kLowestAlpha + (1.f - kLowestAlpha) * pulse : 0.f;
}

}  // namespace sw
