/*
 * Colours a wire, registers it with its diffuser and plays its cut: sound, two swinging halves,
 * sparks, a coloured burst and a haptic pulse. Awake has to run before Init, which uses the
 * renderers and the diffuser found there. CutWire starts the cut sequence at once for a tap, or by
 * name after a delay for a gate. The halves fade to a shade worked out from the wire's own colour,
 * then shrink only if the level is still being played.
 */
#include "bomb/wire.hpp"

#include <algorithm>

#include "bomb/diffuser.hpp"
#include "flow/level_manager.hpp"
#include "platform/color.hpp"
#include "platform/engine.hpp"
#include "platform/particle_system.hpp"
#include "ui/sound_manager.hpp"

namespace sw {

namespace {

constexpr float kGateCutDelay = 0.25f;
constexpr float kShrinkDelay = 0.75f;
constexpr float kShrinkSeconds = 0.25f;
constexpr float kElasticAmplitude = 2.f;

}  // namespace

glm::vec4 FadedWireColor(const glm::vec4& color) {
    glm::vec3 hsv = RGBToHSV(color);
    // Pure red, with saturation 1 and value 1, becomes 0.3 and 0.6, a dull red. Colours with
    // saturation of 0.7 or less hit the floor and turn grey, and because the value is set rather
    // than scaled, black ends as that same grey.
    hsv.y = std::max(0.f, hsv.y - 0.7f);
    hsv.z = 0.6f;
    return HSVToRGB(hsv);
}

void Wire::Awake() {
    if (bottomWire) {
        bottomRenderer = bottomWire->GetComponent<MeshRenderer>();
    }
    if (topWire) {
        topRenderer = topWire->GetComponent<MeshRenderer>();
    }
    diffuser = gameObject().GetComponentInParent<Diffuser>();
}

void Wire::Init(const ColorInfo& colorInfo) {
    info = colorInfo;
    type = colorInfo.type;
    for (const Ref<MeshRenderer>& renderer : {bottomRenderer, topRenderer}) {
        if (renderer) {
            renderer->material().color = info.color;
        }
    }
    for (const Ref<MeshRenderer>& renderer : wireRoot) {
        if (renderer) {
            renderer->material().color = info.color;
        }
    }
    if (blackWireImage) {
        blackWireImage->SetActive(type == Type::black);
    }
    // Comes last, so the wire already carries its type and colour when it is handed over. A
    // Diffuser among the wire's parents is required here.
    diffuser->AddWire(*this);
}

bool Wire::CutWire(bool gateCut) {
    if (isCut) {
        return false;
    }
    if (gateCut) {
        Invoke("ExecuteCutSequence", kGateCutDelay);
    } else {
        ExecuteCutSequence();
    }
    return true;
}

void Wire::SwingHalf(GameObject& half, MeshRenderer& renderer, const glm::vec3& toEuler,
                     const glm::vec4& faded) {
    Tweens& tweens = engine().tweens;
    tweens.Rotate(half.transform(), toEuler, cutAnimationDuration, RotateMode::Fast)
        .SetEase(Ease::InOutElastic, kElasticAmplitude);
    // The callback runs after the swing, when the wire may be gone, so it holds a Ref and tests it
    // before reaching the engine. With the default duration a half has vanished about 1.5 s after
    // the cut: 0.5 swinging, 0.75 waiting, 0.25 shrinking.
    Transform* halfTransform = &half.transform();
    tweens.Color(renderer, renderer.material().color, faded, cutAnimationDuration)
        .OnComplete([halfTransform, &tweens, self = Ref<Wire>(this)] {
            // A wire cut at the level end keeps hanging, faded.
            if (self &&
                LevelManager::Instance(self->engine()).state == LevelManager::LevelState::Playing) {
                tweens.Scale(*halfTransform, 0.f, kShrinkSeconds).SetDelay(kShrinkDelay);
            }
        });
}

void Wire::ExecuteCutSequence() {
    if (SoundManager* sound = SoundManager::Instance(engine())) {
        sound->Cut();
    }
    Random& random = engine().random;
    // Starting from half the maximum keeps the swing noticeable: 7.5 to 15 degrees by default.
    const float x = random.Range(0.5f * bottomMaxXRot, bottomMaxXRot);
    // The tilt is authored from 0 down to -15°, but Range wants its ends in order.
    const float z = random.Range(std::min(bottomMinZRot, bottomMaxZRot),
                                 std::max(bottomMinZRot, bottomMaxZRot));
    const glm::vec4 faded = FadedWireColor(info.color);
    if (bottomWire && bottomRenderer) {
        SwingHalf(*bottomWire, *bottomRenderer, {x, 90.f, z}, faded);
    }
    if (topWire && topRenderer) {
        // The negated x tilts this half opposite to the bottom one, so the two part at the cut.
        SwingHalf(*topWire, *topRenderer, {-x, 270.f, 90.f}, faded);
    }
    isCut = true;
    // Leaves the diffuser's wire layer, 3, so the tap ray no longer finds this object.
    gameObject().layer = 0;
    Spark();
    Burst();
    engine().services.haptics->Impulse(HapticKind::Medium);
}

void Wire::Spark() {
    if (!sparkParticles || !sparkPos) {
        return;
    }
    // Facing world -z, toward the camera behind the runner.
    GameObject& sparks = engine().Instantiate(*sparkParticles, sparkPos->position(),
                                              QuatFromEuler({0.f, 180.f, 0.f}));
    // Parented only after being placed in world space, keeping that pose, so the sparks then move
    // with the wire.
    sparks.transform().SetParent(&transform(), true);
}

void Wire::Burst() {
    if (!collectionParticles || !sparkPos) {
        return;
    }
    GameObject& burst =
        engine().Instantiate(*collectionParticles, sparkPos->position() + glm::vec3(0.f, 0.2f, 0.f),
                             QuatFromEuler({0.f, 180.f, 0.f}));
    burst.transform().SetParent(&transform(), true);
    if (auto* particles = burst.GetComponentInChildren<ParticleSystem>()) {
        // Tints the burst with the wire's full colour, not the faded shade the halves are turning
        // to.
        particles->startColor = info.color;
    }
}

std::span<const Component::Method> Wire::Methods() const {
    // The delayed gate cut asks for ExecuteCutSequence by name, so its entry here must stay in
    // step with the string in CutWire.
    static const Method methods[] = {
        SW_METHOD(Wire, ExecuteCutSequence),
        SW_METHOD(Wire, Spark),
    };
    return methods;
}

}  // namespace sw
