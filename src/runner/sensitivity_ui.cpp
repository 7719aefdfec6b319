#include "runner/sensitivity_ui.hpp"

#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/engine.hpp"

namespace sw {

void SensitivityUI::Start() {
    playerMovement = engine().FindObjectOfType<PlayerMovement>();
    slider = GetComponent<Slider>();
    valueDisplay = gameObject().GetComponentInChildren<TextMesh>();
}

void SensitivityUI::Update() {
    playerMovement->dragspeed = slider->value;
    // The device's culture decides the decimal separator (3.5 or 3,5).
    valueDisplay->SetText(
        FormatOneDecimal(slider->value * 10.f, std::localeconv()->decimal_point).data());
}

SensitivityUI::Text SensitivityUI::FormatOneDecimal(float value, const char* decimalPoint) {
    // Printed in one known form first, then the separator is swapped for the culture's.
    char plain[32];
    std::snprintf(plain, sizeof plain, "%.1f", static_cast<double>(value));
    const char* separator = std::strpbrk(plain, ".,");
    Text text{};
    if (separator == nullptr) {
        std::snprintf(text.data(), text.size(), "%s", plain);
    } else {
        std::snprintf(text.data(), text.size(), "%.*s%s%s", static_cast<int>(separator - plain),
                      plain, decimalPoint, separator + 1);
    }
    return text;
}

}  // namespace sw
