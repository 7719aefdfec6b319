#include "ui/material_swapper.hpp"

#include "platform/game_object.hpp"

namespace sw {

void MaterialSwapper::Start() {
    myRenderer = GetComponent<MeshRenderer>();
    if (!materials.empty()) {
        Give(materials[0]);
    }
}

void MaterialSwapper::SetMaterial(int option) {
    if (option < 0 || option >= static_cast<int>(materials.size())) {
        return;
    }
    Give(materials[static_cast<size_t>(option)]);
    EngineLightsRoot->SetActive(option == EngineLightsMaterialIndex);
    FlatLightsRoot->SetActive(option == FlatLightsMaterialIndex);
}

// The one material on every part, as a shared material would show.
void MaterialSwapper::Give(const Material& material) {
    for (Material& part : myRenderer->materials) {
        part = material;
    }
}

}  // namespace sw
