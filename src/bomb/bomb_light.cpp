/*
 * Drives the colours and small animations of one indicator lamp. Start sets Green, which paints
 * the mesh and light with the positive colours and hides the cross. A change to Red schedules
 * SetMistakeView by name, and that does the red painting, the swelling and the camera shake. Parts
 * found in Awake are each checked before use, so a lamp lacking one still runs the rest.
 */
#include "bomb/bomb_light.hpp"

#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "runner/camera_follow.hpp"

namespace sw {

namespace {

constexpr float kMistakeViewDelay = 0.05f;
constexpr float kElasticAmplitude = 2.f;

}  // namespace

void BombLight::Awake() {
    light = gameObject().GetComponentInChildren<Light>();
    meshRenderer = GetComponent<MeshRenderer>();
    crossImage = gameObject().GetComponentInChildren<SpriteRenderer>();
}

void BombLight::Start() {
    SetState(State::Green);
}

void BombLight::SetState(State newState) {
    // Asking for the current state again does nothing, so a light that is already red does not
    // replay its flash when the caller goes over its lights again.
    if (newState == state) {
        return;
    }
    if (newState == State::Red) {
        Invoke("SetMistakeView", kMistakeViewDelay);
    } else if (newState == State::Green) {
        const GameSettings& s = *Settings::s(engine());
        if (meshRenderer) {
            meshRenderer->material().color = s.positiveColor;
        }
        if (light) {
            light->color = s.positiveBombLightColor;
        }
        if (crossImage) {
            crossImage->SetEnabled(false);
        }
    }
    state = newState;
}

void BombLight::SetMistakeView() {
    const GameSettings& s = *Settings::s(engine());
    Tweens& tweens = engine().tweens;
    if (meshRenderer) {
        meshRenderer->material().color = s.negativeColor;
    }
    if (light) {
        light->color = s.negativeBombLightColor;
        Transform& lightTransform = light->transform();
        const glm::vec3 scale = lightTransform.localScale;
        // The light returns to the scale read before swelling: 0.5 peaks at 3 and ends at 0.5. The
        // lambda holds its own copy, as localScale is the enlarged one by then.
        tweens.Scale(lightTransform, 6.f * scale, 0.25f)
            .OnComplete([&tweens, &lightTransform, scale] {
                tweens.Scale(lightTransform, scale, 0.25f)
                    .SetEase(Ease::InOutElastic, kElasticAmplitude);
            });
    }
    if (crossImage) {
        crossImage->SetEnabled(true);
        Transform& cross = crossImage->transform();
        const glm::vec3 scale = cross.localScale;
        // The full scale must be read before this line, since the tween springs back to it.
        cross.localScale = 0.2f * scale;
        tweens.Scale(cross, scale, 0.2f).SetEase(Ease::InOutElastic, kElasticAmplitude);
    }
    if (LevelManager::Instance(engine()).cameraFollow) {
        LevelManager::Instance(engine()).cameraFollow->Shake(0.2f);
    }
}

void BombLight::Blink() {
    if (!light) {
        return;
    }
    Tweens& tweens = engine().tweens;
    Transform& lightTransform = light->transform();
    tweens.Kill(lightTransform, false);
    const glm::vec3 scale = lightTransform.localScale;
    tweens.Scale(lightTransform, 2.f * scale, 0.5f).OnComplete([&tweens, &lightTransform, scale] {
        tweens.Scale(lightTransform, scale, 0.5f).SetEase(Ease::InOutElastic, kElasticAmplitude);
    });
}

std::span<const Component::Method> BombLight::Methods() const {
    static const Method methods[] = {
        SW_METHOD(BombLight, SetMistakeView),
        SW_METHOD(BombLight, Blink),
    };
    return methods;
}

}  // namespace sw
