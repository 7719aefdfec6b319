#pragma once

#include "platform/component.hpp"
#include "platform/ui.hpp"

namespace sw {

// The player's haptics switch: stores the choice under "Haptic" and turns the haptics service's
// app-wide flag on or off. Only a stored 0 reads as off; an absent key or any other value is on
// (the sound switch reads the other way round, on purpose: an unknown value never silences
// vibrations the player did not switch off).
class HapticManager final : public ComponentOf<HapticManager> {
public:
    Ref<Image> hapticOnImage;
    Ref<Image> hapticOffImage;
    bool isHapticOn = true;

    void Start() override;
    void ToggleHaptic();

    std::span<const Method> Methods() const override;

private:
    void TurnOffHaptic();
    void TurnOnHaptic();
    void Show(bool on);
};

}  // namespace sw
