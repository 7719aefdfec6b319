#include "platform/random.hpp"

#include <algorithm>

namespace sw {

namespace {

constexpr uint64_t kPcgMultiplier = 6364136223846793005ULL;
// 2^24 - 1: a float holds every step exactly, and dividing by it reaches 1.
constexpr float kTopOf24Bits = 16777215.0f;

uint64_t SplitMix64(uint64_t& counter) {
    counter += 0x9e3779b97f4a7c15ULL;
    uint64_t z = counter;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(uint64_t seed) {
    // splitmix64 spreads nearby seeds (0, 1, 2, ...) into unrelated starting states and streams.
    uint64_t counter = seed;
    uint64_t start = SplitMix64(counter);
    uint64_t stream = SplitMix64(counter);
    state = 0;
    increment = (stream << 1) | 1;
    NextBits();
    state += start;
    NextBits();
}

uint32_t Random::NextBits() {
    uint64_t old = state;
    state = old * kPcgMultiplier + increment;
    uint32_t shifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    uint32_t rotation = static_cast<uint32_t>(old >> 59);
    return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Lemire's multiply-and-reject: unbiased, and a division only in the rare retry case.
    uint32_t span = static_cast<uint32_t>(int64_t{max} - int64_t{min});
    uint64_t product = uint64_t{NextBits()} * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = uint64_t{NextBits()} * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(int64_t{min} + static_cast<int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
    if (!(max > min)) {
        return min;
    }
    return FloatFromBits(NextBits(), min, max);
}

float Random::Value() {
    return FloatFromBits(NextBits(), 0.0f, 1.0f);
}

glm::vec2 Random::InsideUnitCircle() {
    // Rejection keeps it uniform without sin/cos, whose results differ between math libraries.
    while (true) {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        float xx = x * x;
        float yy = y * y;
        if (xx + yy <= 1.0f) {
            return {x, y};
        }
    }
}

float Random::FloatFromBits(uint32_t bits, float min, float max) {
    if (!(max > min)) {
        return min;
    }
    float t = static_cast<float>(bits >> 8) / kTopOf24Bits;
    // Weighted rather than min + (max - min) * t: it lands exactly on both ends and cannot
    // overflow. Separate statements keep compilers from fusing the steps into an FMA, which
    // would round differently from one platform to the next.
    float fromMin = min * (1.0f - t);
    float fromMax = max * t;
    float mixed = fromMin + fromMax;
    return std::clamp(mixed, min, max);
}

}  // namespace sw
