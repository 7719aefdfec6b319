#pragma once

#include "platform/component.hpp"
#include "platform/mesh_renderer.hpp"

namespace sw {

// One indicator light on the bomb: green from the start; its red mistake view flashes the
// light, pops a cross and shakes the camera.
class BombLight final : public ComponentOf<BombLight> {
public:
    enum class State { Off = 0, Red = 1, Green = 2 };

    State state = State::Off;
    Ref<Light> light;
    Ref<MeshRenderer> meshRenderer;
    Ref<SpriteRenderer> crossImage;

    void Awake() override;
    void Start() override;

    void SetState(State newState);
    void SetMistakeView();
    void Blink();

    std::span<const Method> Methods() const override;
};

}  // namespace sw
