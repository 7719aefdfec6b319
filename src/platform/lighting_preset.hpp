#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "platform/game_object.hpp"
#include "platform/mesh_renderer.hpp"

namespace sw {

// A look for the scene: a sky colour, objects that belong to it (lamps, a moon) and a material
// for the renderers of the parts it dresses.
class LightingPreset final : public ComponentOf<LightingPreset> {
public:
    glm::vec4 backgroundColor{1.f};
    std::vector<Ref<GameObject>> objects;
    Material material;
    // Further parts of the scene it dresses besides the root it is applied with.
    std::vector<Ref<GameObject>> groupRoots;

    // Makes this the scene's look: the main camera's background, this preset's objects active,
    // and its material on every mesh renderer under root and under the group roots.
    void Apply(GameObject* root);
    void DisableObjects();

private:
    void Dress(const GameObject& part) const;
};

}  // namespace sw
