/*
 * Builds a particle template on the first call and returns the same object, through the caller's
 * handle, on later ones.
 */
#include "content/particle_template.hpp"

#include "platform/particle_system.hpp"

namespace sw::content {

GameObject& KeptParticleTemplate(Engine& engine, Ref<GameObject>& kept, const char* name,
                                 const ParticlePuff& puff) {
    // Once the handle is set, `name` and `puff` are ignored: the first call's values stay.
    if (!kept) {
        GameObject& root = engine.CreateTemplate(name);
        engine.DontDestroyOnLoad(root);
        ParticleSystem& particles = root.AddComponent<ParticleSystem>();
        particles.burstCount = puff.count;
        particles.duration = puff.duration;
        particles.emissionRate = puff.rate;
        particles.startLifetime = puff.lifetime;
        particles.startSpeed = puff.speed;
        particles.startSize = puff.size;
        particles.gravity = puff.gravity;
        particles.startColor = puff.color;
        kept = &root;
    }
    return *kept;
}

}  // namespace sw::content
