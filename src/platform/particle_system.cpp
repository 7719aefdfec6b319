/*
 * Tracks whether the effect is playing; one without loop ends once its last particles have lived
 * out, after 1 + 0.8 seconds by default.
 */
#include "platform/particle_system.hpp"

#include "platform/engine.hpp"

namespace sw {

void ParticleSystem::Awake() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::Play() {
    playing = true;
    startedAt = engine().time.time;
}

void ParticleSystem::Stop() {
    playing = false;
}

void ParticleSystem::Update() {
    if (playing && !loop && engine().time.time - startedAt >= duration + startLifetime) {
        playing = false;
    }
}

}  // namespace sw
