#include "bomb/collector.hpp"

#include "bomb/bomb.hpp"
#include "platform/game_object.hpp"
#include "platform/physics.hpp"
#include "track/collectible.hpp"

namespace sw {

void Collector::Start() {
    bomb = gameObject().GetComponentInChildren<Bomb>();
}

void Collector::OnTriggerEnter(Collider& other) {
    GameObject& touched = other.gameObject();
    if (!touched.CompareTag("Collectible")) {
        return;
    }
    // The trigger may sit on a part of the pickup below the object that carries it.
    Collectible* collectible = touched.GetComponentInParent<Collectible>();
    if (collectible == nullptr) {
        return;
    }
    // Collect() is true only the first time, so a pickup touched again adds nothing.
    if (collectible->Collect() && bomb) {
        bomb->AddTime(collectible->timeValue);
    }
}

}  // namespace sw
