#pragma once

#include <glm/vec4.hpp>

#include "platform/component.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/physics.hpp"
#include "platform/tween.hpp"

namespace sw {

// One segment of the bomb's fuse: shown or burnt, with the colour animations of burning,
// coming back and flashing green for collected time.
class RopeComponent final : public ComponentOf<RopeComponent> {
public:
    Ref<Rigidbody> body;
    bool isBurnt = false;
    Tween colorTween;
    bool firstChange = true;
    glm::vec4 initialColor{1.f};

    void Awake() override;
    void OnDestroy() override;

    void ToggleBurnState(bool newIsBurnt);
    void ChangeColor(bool newIsBurnt, bool isGreen = true);
    void KillTween();
    void SetColor(const glm::vec4& newColor);

private:
    void FadeOut();

    Ref<MeshRenderer> meshRenderer;
};

}  // namespace sw
