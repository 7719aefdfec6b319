#pragma once

#include "platform/component.hpp"
#include "platform/ui.hpp"

namespace sw {

// The settings panel's sound switch: flips it, and shows the on or the off picture.
class SoundButtonController final : public ComponentOf<SoundButtonController> {
public:
    Ref<Image> soundOnImage;
    Ref<Image> soundOffImage;

    void Start() override;
    void SetImage();
    void ToggleSound();

    std::span<const Method> Methods() const override;
};

}  // namespace sw
