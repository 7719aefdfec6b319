/*
 * Works out where a system's particles are at a given moment, keeping nothing between calls.
 * SimulateParticles finds the bursts and stream births that may still be alive and hashes the seed
 * with each particle's number; AddParticle derives its path, size and colour from that hash and
 * its age. A particle therefore moves smoothly from frame to frame only while the caller passes
 * the same seed. Results are appended to the output, which is not cleared.
 */
#include "backend/gl/particle_sim.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace sw {
namespace {

// Busy systems are thinned out rather than allowed to flood the frame.
constexpr int kMaxParticlesPerSystem = 512;
// The last share of a life spent fading: at 85 % of it, 0.15 / 0.3 leaves half the opacity.
constexpr float kFadeShare = 0.3f;
constexpr float kMinSpeedShare = 0.55f;

uint32_t Hash(uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

// Advances the state and returns a number from 0 up to but not including 1; 24 bits are what a
// float holds exactly.
float Unit(uint32_t& state) {
    state = Hash(state + 0x9e3779b9U);
    return static_cast<float>(state >> 8) / static_cast<float>(1U << 24);
}

// A direction in the upper half of the unit sphere, tilted upwards.
glm::vec3 Direction(uint32_t& state) {
    const float angle = Unit(state) * 6.2831853f;
    const float up = 0.25f + 0.75f * Unit(state);
    const float side = std::sqrt(1.f - up * up);
    return {side * std::cos(angle), up, side * std::sin(angle)};
}

void AddParticle(const ParticleSystem& system, const glm::vec3& origin, float age, uint32_t state,
                 std::vector<Particle>& out) {
    const float lifetime = system.startLifetime;
    if (age < 0.f || age >= lifetime) {
        return;
    }
    const glm::vec3 velocity = Direction(state) * system.startSpeed *
                               (kMinSpeedShare + (1.f - kMinSpeedShare) * Unit(state));
    glm::vec3 position = origin + velocity * age;
    position.y -= 0.5f * system.gravity * age * age;
    const float life = age / lifetime;
    const float fade = std::clamp((1.f - life) / kFadeShare, 0.f, 1.f);
    glm::vec4 color = system.startColor;
    // A little brightness noise so a burst does not read as one flat blob.
    const float shade = 0.85f + 0.3f * Unit(state);
    color = glm::vec4(glm::min(glm::vec3(color) * shade, glm::vec3(1.f)), color.w * fade);
    out.push_back({position, system.startSize * (1.f - 0.4f * life), color});
}

}  // namespace

void SimulateParticles(const ParticleSystem& system, const glm::vec3& origin, double now,
                       uint32_t seed, std::vector<Particle>& out) {
    if (!system.isPlaying() || system.startLifetime <= 0.f) {
        return;
    }
    const float age = static_cast<float>(now - system.playStartTime());
    const float duration = std::max(system.duration, 1e-3f);
    // A looping system bursts again at the start of every cycle.
    const int lastCycle = system.loop ? static_cast<int>(age / duration) : 0;
    // Goes back far enough for old bursts to die out. With lifetime 1.2, duration 0.5 and age 2.3
    // it checks cycles 1 to 4, and AddParticle drops 1 and 2 as too old.
    const int firstCycle =
        std::max(0, lastCycle - static_cast<int>(system.startLifetime / duration) - 1);
    const int burst = std::clamp(system.burstCount, 0, kMaxParticlesPerSystem);
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        const float cycleAge = age - static_cast<float>(cycle) * duration;
        for (int i = 0; i < burst; ++i) {
            const uint32_t state = Hash(seed ^ Hash(static_cast<uint32_t>(cycle * 7919 + i)));
            AddParticle(system, origin, cycleAge, state, out);
        }
    }
    if (system.emissionRate <= 0.f) {
        return;
    }
    // A steady stream: particle k is born at k / rate, while the system emits.
    const float emitUntil = system.loop ? age : std::min(age, duration);
    const int last = static_cast<int>(emitUntil * system.emissionRate);
    // Skips births that are surely dead and, past the cap, the oldest ones. At rate 10, lifetime 1
    // and age 2.35 a loop runs from 13 to 23. Once a system that does not loop has stopped, this
    // passes last and nothing is added.
    const int first =
        std::max({0, static_cast<int>((age - system.startLifetime) * system.emissionRate),
                  last - kMaxParticlesPerSystem});
    for (int k = first; k <= last; ++k) {
        const float born = static_cast<float>(k) / system.emissionRate;
        const uint32_t state = Hash(seed ^ Hash(0x51ed27U + static_cast<uint32_t>(k)));
        AddParticle(system, origin, age - born, state, out);
    }
}

}  // namespace sw
