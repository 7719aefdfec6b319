#pragma once

#include <glm/vec4.hpp>

#include "platform/component.hpp"

namespace sw {

// An effect of short-lived billboards. Components start and stop it; the renderer simulates
// and draws the particles from these settings.
class ParticleSystem final : public ComponentOf<ParticleSystem> {
public:
    bool playOnAwake = true;
    bool loop = false;
    float duration = 1.f;      // seconds of emission
    float emissionRate = 0.f;  // particles per second while emitting
    int burstCount = 20;       // particles at the start of each play
    float startLifetime = 0.8f;
    float startSpeed = 3.f;
    float startSize = 0.15f;
    float gravity = 4.f;  // downward acceleration, units per second squared
    glm::vec4 startColor{1.f};
    // Above 0, each particle is drawn as a streak this long behind it along the effect's own
    // backward axis: speed lines.
    float streakLength = 0.f;

    void Play();
    void Stop();
    bool isPlaying() const { return playing; }
    // Game time of the last Play, for the renderer.
    double playStartTime() const { return startedAt; }

    void Awake() override;
    void Update() override;

private:
    bool playing = false;
    double startedAt = 0.0;
};

}  // namespace sw
