#pragma once

#include <glm/vec3.hpp>

#include "platform/camera.hpp"
#include "platform/component.hpp"
#include "platform/event.hpp"

namespace sw {

// A burst of screen coins: they appear where a world point shows on the screen, scatter, and
// fly to a destination on the screen; the target event is raised once enough have arrived.
// It sits on a screen-space element with a rectangle, in whose local space the coins start.
class CoinManager final : public ComponentOf<CoinManager> {
public:
    // The one the scene registered; asking before there is one is a wiring fault.
    static CoinManager& Instance(Engine& engine);

    Ref<GameObject> coinTemplate;
    Ref<Transform> coinUIDestination;
    int targetCoins = 0;  // set when the manager starts, not by scene data
    int currentCoins = 0;
    bool coinTargetReached = false;
    Ref<Camera> cam;

    Event& CoinTargetReached() { return _coinTargetReached; }

    void Awake() override;
    void Start() override;

    // Starts `amount` coins from the screen position of a world point; none for 0 or less.
    void GenerateCoins(const glm::vec3& worldPosition, int amount);

private:
    void IncrementCoins();
    bool CanBurst();
    void LaunchCoin(const glm::vec3& start);

    Event _coinTargetReached;
};

}  // namespace sw
