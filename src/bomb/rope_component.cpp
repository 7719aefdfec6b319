/*
 * Moves one segment between shown, burnt and green by tweening its material colour and switching
 * its renderer on or off. ToggleBurnState acts only when the requested state differs from isBurnt,
 * so it can be called on every update without restarting an animation. The steps of a change
 * follow one another through completion callbacks, and each stores itself in colorTween, the
 * handle used to kill whatever is running.
 */
#include "bomb/rope_component.hpp"

#include "platform/engine.hpp"

namespace sw {

namespace {

constexpr float kColorSeconds = 0.18f;
constexpr float kFadeDelay = 0.4f;
constexpr float kGreenHoldSeconds = 1.f;
constexpr glm::vec4 kBurntColor{0.f, 0.f, 0.f, 1.f};
constexpr glm::vec4 kAshColor{0.5f, 0.5f, 0.5f, 0.f};
constexpr glm::vec4 kGreen{0.f, 1.f, 0.f, 1.f};

}  // namespace

void RopeComponent::Awake() {
    meshRenderer = gameObject().GetComponentInChildren<MeshRenderer>();
    if (meshRenderer && meshRenderer->materials.empty()) {
        engine().log.Log("RopeComponent: the segment's renderer has no material; it stays as is");
        // With the reference cleared, ChangeColor and SetColor return early and never ask for a
        // material.
        meshRenderer = nullptr;
    }
    body = GetComponent<Rigidbody>();
    if (meshRenderer) {
        initialColor = meshRenderer->material().color;
    }
    colorTween = engine().tweens.Sequence();
}

void RopeComponent::OnDestroy() {
    // The animation's callbacks point back at this segment.
    KillTween();
}

void RopeComponent::ToggleBurnState(bool newIsBurnt) {
    if (isBurnt == newIsBurnt) {
        return;
    }
    if (colorTween.IsPlaying()) {
        KillTween();
    }
    ChangeColor(newIsBurnt, false);
    isBurnt = newIsBurnt;
}

// Does not stop a running animation, so callers kill it first, and leaves isBurnt alone: a green
// flash is not a change of state.
void RopeComponent::ChangeColor(bool newIsBurnt, bool isGreen) {
    if (!meshRenderer) {
        return;
    }
    MeshRenderer& renderer = *meshRenderer;
    Tweens& tweens = engine().tweens;
    glm::vec4& color = renderer.material().color;
    if (newIsBurnt) {
        // A plain countdown makes a segment vanish the moment the spark passes it; only one
        // that collected time brought back burns away visibly.
        if (firstChange) {
            renderer.SetEnabled(false);
            firstChange = false;
            return;
        }
        // A visible burn lasts about 0.76 s: 0.18 to black, then FadeOut waits 0.4 and fades for
        // 0.18.
        colorTween = tweens.Color(renderer, color, kBurntColor, kColorSeconds).OnComplete([this] {
            FadeOut();
        });
        return;
    }
    // An earlier burn may have left the renderer off, which would hide the tween.
    renderer.SetEnabled(true);
    // Green is reached in 0.18 s and held for 1 s before the colour returns; without green, the
    // second step runs from the initial colour to itself.
    colorTween = tweens.Color(renderer, color, isGreen ? kGreen : initialColor, kColorSeconds)
                     .OnComplete([this, &tweens, &renderer, &color] {
                         colorTween = tweens.Color(renderer, color, initialColor, kColorSeconds)
                                          .SetDelay(kGreenHoldSeconds);
                     });
}

void RopeComponent::FadeOut() {
    MeshRenderer& renderer = *meshRenderer;
    colorTween = engine()
                     .tweens.Color(renderer, renderer.material().color, kAshColor, kColorSeconds)
                     .SetDelay(kFadeDelay)
                     .OnComplete([&renderer] { renderer.SetEnabled(false); });
}

void RopeComponent::KillTween() {
    colorTween.Kill(false);
}

void RopeComponent::SetColor(const glm::vec4& newColor) {
    if (meshRenderer) {
        meshRenderer->material().color = newColor;
    }
}

}  // namespace sw
