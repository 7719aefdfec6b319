#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "platform/component.hpp"

namespace sw {

// A renderer's own copy of a material: its main colour ("_Color").
struct Material {
    glm::vec4 color{1.f};
};

// Draws a mesh made in code, named by `mesh`, with one material per part of the mesh.
class MeshRenderer final : public ComponentOf<MeshRenderer> {
public:
    const char* mesh = "cube";
    std::vector<Material> materials{Material{}};
    bool drawOnTop = false;  // drawn over the whole scene, as a display nothing may cover

    Material& material() { return materials.front(); }
};

// A flat picture facing the camera, such as a marker.
class SpriteRenderer final : public ComponentOf<SpriteRenderer> {
public:
    const char* sprite = "cross";
    glm::vec4 color{1.f};
};

// A point light; the scene's main light is a separate directional light.
class Light final : public ComponentOf<Light> {
public:
    glm::vec4 color{1.f};
    float intensity = 1.f;
    float range = 2.f;
};

}  // namespace sw
