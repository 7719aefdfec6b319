/*
 * Adds the runner's mood and accident effects to the model and hands them to ModelDriver.
 * Explosion and splash are templates kept outside the model, while the emoji, the sweat and the
 * happy burst are particle objects parented to it, so they travel with the runner. The countdown
 * thresholds that the driver works from are set here as well.
 */
#include "content/model_rig.hpp"

#include "content/effect_templates.hpp"
#include "content/particle_template.hpp"
#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/particle_system.hpp"
#include "runner/model_driver.hpp"

namespace sw::content {

namespace {

// Built once per engine, on first use.
struct SplashTemplateSlot {
    Ref<GameObject> splash;
};

// The countdowns run 25 or 20 s: the runner starts to sweat with a third of a short one left
// and panics in the last five seconds.
constexpr int kAnxiousThreshold = 8;
// Lower than the anxious threshold, so a falling countdown passes through anxious before it
// reaches crazy.
constexpr int kCrazyThreshold = 5;
constexpr glm::vec4 kSweatColor{0.55f, 0.85f, 1.f, 1.f};
constexpr glm::vec4 kSplashColor{0.45f, 0.70f, 1.f, 0.9f};
constexpr glm::vec4 kHappyColor{1.f, 0.85f, 0.15f, 1.f};
// Above the head, clear of the bomb held over it.
constexpr glm::vec3 kEmojiPosition{0.f, 1.05f, -0.3f};

// Returns the particle system with its default settings; the caller shapes it afterwards.
ParticleSystem& AddEffect(Engine& engine, Transform& parent, const char* name,
                          const glm::vec3& position) {
    GameObject& object = engine.CreateGameObject(name, &parent);
    object.transform().localPosition = position;
    return object.AddComponent<ParticleSystem>();
}

// Drops thrown off the head while they loop.
void SetUpDrops(ParticleSystem& drops, float rate) {
    // Drops don't start by themselves, and looping is off unless the caller turns it on
    // afterwards.
    drops.playOnAwake = false;
    drops.loop = false;
    drops.burstCount = 2;
    drops.emissionRate = rate;
    drops.duration = 0.5f;
    drops.startLifetime = 0.45f;
    drops.startSpeed = 1.4f;
    drops.startSize = 0.06f;
    drops.gravity = 6.f;
    drops.startColor = kSweatColor;
}

GameObject& MakeSplashTemplate(Engine& engine) {
    return KeptParticleTemplate(engine, engine.state.Get<SplashTemplateSlot>().splash,
                                "WaterSplash",
                                {14, 0.05f, 0.f, 0.4f, 2.2f, 0.07f, 9.f, kSplashColor});
}

}  // namespace

// Adds its own ModelDriver on each call, so call it once per model.
void BuildModelRig(Engine& engine, GameObject& model) {
    ModelDriver& driver = model.AddComponent<ModelDriver>();
    driver.anxiousThreshold = kAnxiousThreshold;
    driver.crazyThreshold = kCrazyThreshold;
    driver.explosionParticles = GetEffectTemplates(engine).explosion;
    driver.waterSplashParticles = &MakeSplashTemplate(engine);

    ParticleSystem& emoji = AddEffect(engine, model.transform(), "Emoji", kEmojiPosition);
    SetUpDrops(emoji, 6.f);
    // These lines replace the size, speed and gravity that SetUpDrops has just set, so they must
    // follow it: the emoji's drops are twice as large, slower and fall more gently than sweat.
    emoji.startSize = 0.12f;
    emoji.startSpeed = 0.6f;
    emoji.gravity = 2.f;
    driver.emoji = &emoji.gameObject();
    // One emitter on each side of the head, at x = -0.17 and x = 0.17.
    for (float side : {-1.f, 1.f}) {
        ParticleSystem& sweat =
            AddEffect(engine, model.transform(), "Sweat", {side * 0.17f, 1.0f, 0.f});
        SetUpDrops(sweat, 10.f);
        // SetUpDrops switches looping off, so this has to come after it for the sweat to keep
        // flowing.
        sweat.loop = true;
        // Inactive until something switches it on, so a calm runner shows no sweat.
        sweat.gameObject().SetActive(false);
        driver.sweatParticles.emplace_back(&sweat.gameObject());
    }

    // Shares the emoji's position but not SetUpDrops: it is a single burst of 24 particles, held
    // back by the inactive object rather than by playOnAwake.
    ParticleSystem& happy = AddEffect(engine, model.transform(), "HappyEmoji", kEmojiPosition);
    happy.burstCount = 24;
    happy.duration = 0.1f;
    happy.startLifetime = 1.2f;
    happy.startSpeed = 1.8f;
    happy.startSize = 0.12f;
    happy.gravity = 1.f;
    happy.startColor = kHappyColor;
    happy.gameObject().SetActive(false);
    driver.happyEmoji = &happy.gameObject();
}

}  // namespace sw::content
