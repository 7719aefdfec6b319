#include "content/effect_templates.hpp"

#include "bomb/text_feedback.hpp"
#include "platform/animation_clip.hpp"
#include "platform/particle_system.hpp"
#include "platform/text_mesh.hpp"

namespace sw::content {

namespace {

GameObject& MakeTimeFeedback(Engine& engine) {
    GameObject& root = engine.CreateTemplate("TimeFeedback");
    engine.DontDestroyOnLoad(root);
    GameObject& text = engine.CreateGameObject("Text", &root.transform());
    TextMesh& mesh = text.AddComponent<TextMesh>();
    mesh.fontSize = 0.9f;
    TextFeedback& feedback = text.AddComponent<TextFeedback>();
    feedback.feedbackText = &mesh;
    AnimationClip& clip = text.AddComponent<AnimationClip>();
    clip.rise = {0.f, 1.4f, 0.f};
    clip.startScale = 0.4f;
    clip.endScale = 1.f;
    clip.duration = 0.8f;
    clip.endTarget = &feedback;
    clip.endMethod = "OnCompletedAnim";
    return root;
}

GameObject& MakeExplosion(Engine& engine) {
    GameObject& root = engine.CreateTemplate("Explosion");
    engine.DontDestroyOnLoad(root);
    ParticleSystem& blast = root.AddComponent<ParticleSystem>();
    blast.burstCount = 80;
    blast.duration = 0.2f;
    blast.startLifetime = 1.1f;
    blast.startSpeed = 7.f;
    blast.startSize = 0.35f;
    blast.gravity = 2.f;
    blast.startColor = {1.f, 0.55f, 0.1f, 1.f};
    return root;
}

}  // namespace

const EffectTemplates& GetEffectTemplates(Engine& engine) {
    static EffectTemplates templates;
    if (!templates.timeFeedback) {
        templates.timeFeedback = &MakeTimeFeedback(engine);
        templates.explosion = &MakeExplosion(engine);
    }
    return templates;
}

}  // namespace sw::content
