#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "platform/run_hooks.hpp"

namespace sw {

// A player that knows nothing of the game: from its own seed it presses anywhere, drags by
// random amounts, releases and presses whatever button is on screen, for long soak runs that
// reach states no careful player would.
class MonkeyPlayer final : public InputDriver {
public:
    explicit MonkeyPlayer(uint64_t seed) : random(seed) {}

    void Feed(Engine& engine, double runTime) override;

private:
    bool Chance(double p) { return std::bernoulli_distribution(p)(random); }
    float Between(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    }
    void PressAButton(Engine& engine);

    std::mt19937_64 random;
    bool holding = false;
    glm::vec2 pointer{0.f};
    std::vector<Button*> buttons;  // reused, so that a frame allocates nothing
};

}  // namespace sw
