#include "ui/lighting_manager.hpp"

namespace sw {

void LightingManager::Start() {
    SetLighting(0);
}

// The order decides objects both presets list: active with day, inactive with night.
void LightingManager::SetLighting(int option) {
    if (option == 0) {
        night->DisableObjects();
        day->Apply(root.Get());
    } else {
        night->Apply(root.Get());
        day->DisableObjects();
    }
}

}  // namespace sw
