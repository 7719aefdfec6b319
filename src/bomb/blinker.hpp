#pragma once

#include <glm/vec4.hpp>

#include "platform/component.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/text_mesh.hpp"

namespace sw {

// One frame of a blink: the alpha runs toward 1 while rising, toward 0 while falling, by at
// most maxDelta, and turns round just inside either end. Returns the new alpha.
float BlinkStep(float alpha, bool& movingUp, float maxDelta);

// Makes the bomb's countdown text blink while the runner panics, and reddens the text's
// background while the runner is anxious or panics.
class Blinker final : public ComponentOf<Blinker> {
public:
    bool isBlinking = false;
    float blinkSpeed = 1.f;  // alpha change per second
    Ref<MeshRenderer> backgroundMesh;
    glm::vec4 normalColor{1.f};
    glm::vec4 redColor{1.f, 0.f, 0.f, 1.f};

    void Start() override;
    void Update() override;

    void ToggleBlink(bool on);
    void SetColor(bool isRed);

private:
    void SetAlpha(float alpha);
    void OnBombDefused() { ToggleBlink(false); }

    Ref<TextMesh> countdownText;
    bool movingUp = true;
};

}  // namespace sw
