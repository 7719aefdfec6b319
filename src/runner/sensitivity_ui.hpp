#pragma once

#include <array>

#include "platform/component.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui.hpp"
#include "runner/player_movement.hpp"

namespace sw {

// Binds a slider to the runner's steering gain, and shows ten times the gain.
class SensitivityUI final : public ComponentOf<SensitivityUI> {
public:
    Ref<Slider> slider;
    Ref<PlayerMovement> playerMovement;
    Ref<TextMesh> valueDisplay;

    void Start() override;
    void Update() override;

    // value with exactly one digit after decimalPoint, as the numeric format "F1" writes it;
    // a fixed buffer, as this runs every frame.
    using Text = std::array<char, 48>;
    static Text FormatOneDecimal(float value, const char* decimalPoint);
};

}  // namespace sw
