#pragma once

#include "platform/component.hpp"
#include "platform/lighting_preset.hpp"

namespace sw {

// Chooses the scene's look: the day preset or the night preset.
class LightingManager final : public ComponentOf<LightingManager> {
public:
    Ref<LightingPreset> day;
    Ref<LightingPreset> night;
    Ref<GameObject> root;

    void Start() override;
    // 0 is day; any other option is night.
    void SetLighting(int option);
};

}  // namespace sw
