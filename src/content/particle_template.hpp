#pragma once

#include <glm/vec4.hpp>

#include "platform/engine.hpp"

namespace sw::content {

// How a one-off puff of particles starts: its burst, its emission and its particles.
struct ParticlePuff {
    int count;       // particles at once
    float duration;  // seconds of emission
    float rate;      // particles per second while emitting
    float lifetime;
    float speed;
    float size;
    float gravity;  // negative rises
    glm::vec4 color;
};

// A template of one particle system, made the first time a scene asks for it and kept across
// scene loads in `kept`, the caller's own handle.
GameObject& KeptParticleTemplate(Engine& engine, Ref<GameObject>& kept, const char* name,
                                 const ParticlePuff& puff);

}  // namespace sw::content
