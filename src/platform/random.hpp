#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace sw {

// A seeded source whose sequences are the same on every compiler and platform, so that a seed
// replays a run exactly. PCG32 seeded through splitmix64; no std:: distributions, whose output
// differs between standard libraries.
class Random {
public:
    explicit Random(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed);

    // Uniform over [min, max); min, without a draw, when max <= min.
    int Range(int min, int max);
    // Uniform over [min, max], both ends included; min, without a draw, when max <= min.
    float Range(float min, float max);
    // Uniform over [0, 1], both ends included.
    float Value();
    // Uniform over the disk of radius 1, edge included.
    glm::vec2 InsideUnitCircle();

    uint32_t NextBits();

    // Maps the top 24 bits onto [min, max]: all zeros give exactly min, all ones exactly max.
    static float FloatFromBits(uint32_t bits, float min, float max);

private:
    uint64_t state = 0;
    uint64_t increment = 1;
};

}  // namespace sw
