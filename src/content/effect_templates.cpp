#include "content/effect_templates.hpp"

#include "bomb/text_feedback.hpp"
#include "platform/animation_clip.hpp"
#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/particle_system.hpp"
#include "platform/text_mesh.hpp"
#include "ui/feedback_manager.hpp"

namespace sw::content {

namespace {

GameObject& MakeTimeFeedback(Engine& engine) {
    GameObject& root = engine.CreateTemplate("TimeFeedback");
    engine.DontDestroyOnLoad(root);
    GameObject& text = engine.CreateGameObject("Text", &root.transform());
    TextMesh& mesh = text.AddComponent<TextMesh>();
    mesh.fontSize = 0.9f;
    // A dark rim, so "+3" and "-12" read over the sky, the track and the bomb alike.
    mesh.outlineColor = {0.05f, 0.05f, 0.08f, 1.f};
    TextFeedback& feedback = text.AddComponent<TextFeedback>();
    feedback.feedbackText = &mesh;
    AnimationClip& clip = text.AddComponent<AnimationClip>();
    clip.rise = {0.f, 1.4f, 0.f};
    // A steady rise keeps the gap between two callouts while both live (CalloutLanes).
    clip.riseEase = Ease::Linear;
    clip.startScale = 0.4f;
    clip.endScale = 1.f;
    clip.duration = 0.8f;
    clip.endTarget = &feedback;
    clip.endMethod = "OnCompletedAnim";
    return root;
}

struct Burst {
    int count;
    float lifetime;
    float speed;
    float size;
    float gravity;
    glm::vec4 color;
};

void SetUpBurst(GameObject& object, const Burst& burst) {
    ParticleSystem& particles = object.AddComponent<ParticleSystem>();
    particles.burstCount = burst.count;
    particles.duration = 0.1f;
    particles.startLifetime = burst.lifetime;
    particles.startSpeed = burst.speed;
    particles.startSize = burst.size;
    particles.gravity = burst.gravity;
    particles.startColor = burst.color;
}

GameObject& MakeBurst(Engine& engine, const char* name, const Burst& burst) {
    GameObject& root = engine.CreateTemplate(name);
    engine.DontDestroyOnLoad(root);
    SetUpBurst(root, burst);
    return root;
}

// The fireball with a white flash at its heart, a hot yellow core, smoke that rises and
// lingers, and dark debris thrown wide.
GameObject& MakeExplosion(Engine& engine) {
    GameObject& root =
        MakeBurst(engine, "Explosion", {80, 1.1f, 7.f, 0.35f, 2.f, {1.f, 0.55f, 0.1f, 1.f}});
    const Burst parts[] = {
        {1, 0.3f, 0.f, 7.f, 0.f, {1.f, 0.97f, 0.85f, 0.9f}},
        {40, 0.6f, 3.5f, 0.6f, 0.f, {1.f, 0.85f, 0.3f, 1.f}},
        {24, 2.4f, 1.6f, 0.8f, -0.6f, {0.32f, 0.32f, 0.34f, 0.5f}},
        {30, 1.4f, 9.f, 0.05f, 12.f, {0.15f, 0.12f, 0.1f, 1.f}},
    };
    const char* names[] = {"Flash", "Core", "Smoke", "Debris"};
    for (int i = 0; i < 4; ++i) {
        SetUpBurst(engine.CreateGameObject(names[i], &root.transform()), parts[i]);
    }
    return root;
}

// A word of praise that pops up beside every cut wire and goes by itself.
void AddPraise(Engine& engine, GameObject& sparks) {
    GameObject& praise = engine.CreateGameObject("Praise", &sparks.transform());
    praise.transform().localPosition = {0.f, 0.55f, 0.f};
    SpriteRenderer& sprite = praise.AddComponent<SpriteRenderer>();
    sprite.color = {1.f, 0.86f, 0.2f, 1.f};
    static constexpr const char* kWords[] = {"Nice!", "Great!", "Snip!", "Cool!"};
    praise.AddComponent<FeedbackManager>().feedbackSprites = kWords;
}

}  // namespace

const EffectTemplates& GetEffectTemplates(Engine& engine) {
    EffectTemplates& templates = engine.state.Get<EffectTemplates>();
    if (!templates.timeFeedback) {
        templates.timeFeedback = &MakeTimeFeedback(engine);
        templates.explosion = &MakeExplosion(engine);
        templates.sparks =
            &MakeBurst(engine, "Sparks", {24, 0.35f, 2.5f, 0.04f, 6.f, {1.f, 0.9f, 0.5f, 1.f}});
        AddPraise(engine, *templates.sparks);
        // Tinted with the cut wire's colour when it plays.
        templates.burst = &MakeBurst(engine, "Burst", {16, 0.5f, 1.2f, 0.08f, 1.f, glm::vec4(1.f)});
    }
    return templates;
}

}  // namespace sw::content
