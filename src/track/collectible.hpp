#pragma once

#include <vector>

#include "platform/component.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/text_mesh.hpp"

namespace sw {

// A time pickup: seconds added to the bomb's countdown (taken away when negative), shown on a
// label and in the colour of its model. The runner's collector takes it once.
class Collectible final : public ComponentOf<Collectible> {
public:
    float timeValue = 0.f;
    Ref<TextMesh> timeValueText3D;
    std::vector<Ref<MeshRenderer>> modelMeshRenderers;
    bool isCollected = false;
    bool isRandom = false;

    void Start() override;

    // True on the first call only; the pickup then shrinks away but stays in place.
    bool Collect();

private:
    void Initialize();
};

}  // namespace sw
