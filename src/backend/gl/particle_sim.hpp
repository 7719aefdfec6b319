#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/particle_system.hpp"

namespace sw {

struct Particle {
    glm::vec3 position;
    float size;
    glm::vec4 color;
};

// The live particles of a playing system at game time `now`, appended to out. Nothing is kept
// between frames: each particle's path follows from its birth time and a hash of the seed and
// its index, so the same system at the same time always looks the same, and a paused game
// shows frozen particles. Particles fly outwards and upwards from the origin and fall with the
// system's gravity; they shrink a little and fade out at the end of their life.
void SimulateParticles(const ParticleSystem& system, const glm::vec3& origin, double now,
                       uint32_t seed, std::vector<Particle>& out);

}  // namespace sw
