#pragma once

#include <vector>

#include "platform/component.hpp"
#include "platform/mesh_renderer.hpp"

namespace sw {

// Switches the renderer on its object between materials, and shows the light rig that goes
// with the chosen one.
class MaterialSwapper final : public ComponentOf<MaterialSwapper> {
public:
    std::vector<Material> materials;
    Ref<GameObject> EngineLightsRoot;
    int EngineLightsMaterialIndex = 0;
    Ref<GameObject> FlatLightsRoot;
    int FlatLightsMaterialIndex = 0;
    Ref<MeshRenderer> myRenderer;

    void Start() override;
    // An option outside the list is ignored.
    void SetMaterial(int option);

private:
    void Give(const Material& material);
};

}  // namespace sw
