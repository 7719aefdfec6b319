#pragma once

#include "platform/component.hpp"
#include "platform/ui.hpp"

namespace sw {

// The red screen overlay that blinks while the runner panics and is clear otherwise.
class DangerUI final : public ComponentOf<DangerUI> {
public:
    bool isBlinking = false;
    float blinkSpeed = 1.f;  // alpha change per second

    void Start() override;
    void Update() override;

    void ToggleBlink(bool on);

private:
    void OnBombDefused() { ToggleBlink(false); }
    void OnGameLost() { ToggleBlink(false); }

    Ref<Image> dangerImage;
    bool movingUp = true;
};

}  // namespace sw
