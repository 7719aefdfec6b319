/*
 * Draws the symbol shapes and picks text colours that stand out. A symbol is an ordinary quad
 * whose u range tells the shader which shape to draw, so the order of the Symbol enum is part of
 * that agreement. The colour half turns sRGB into luminance and compares contrast ratios.
 */
#include "backend/gl/symbol_quads.hpp"

#include <algorithm>
#include <cmath>

namespace sw {
namespace {

constexpr glm::vec4 kDarkText{0.07f, 0.07f, 0.09f, 1.f};
constexpr glm::vec4 kLightText{1.f, 1.f, 1.f, 1.f};

// Undoes the sRGB curve, since luminance may only be summed from linear light.
float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float Luminance(const glm::vec3& c) {
    return 0.2126f * Linear(c.x) + 0.7152f * Linear(c.y) + 0.0722f * Linear(c.z);
}

}  // namespace

Symbol SymbolFor(WireType type) {
    switch (type) {
        case WireType::yellow:
            return Symbol::Circle;
        case WireType::green:
            return Symbol::Triangle;
        case WireType::blue:
            return Symbol::Square;
        case WireType::purple:
            return Symbol::Diamond;
        case WireType::black:
            return Symbol::Skull;
    }
    // Reached only by a value outside the enum.
    return Symbol::Circle;
}

void AddSymbol(QuadBatch& batch, const std::array<glm::vec3, 4>& corners, Symbol symbol,
               const glm::vec4& color) {
    // The shader reads the shape from the start of the u range, two units per shape.
    const float u = 2.f * static_cast<float>(symbol);
    // Skull is number 4, so its u runs from 8 to 9.
    batch.Add(corners, {u, 0.f}, {u + 1.f, 1.f}, color, QuadStyle::Symbol);
}

void AddSymbolRect(QuadBatch& batch, glm::vec2 center, float size, Symbol symbol,
                   const glm::vec4& color) {
    const glm::vec2 half{0.5f * size};
    const float u = 2.f * static_cast<float>(symbol);
    batch.AddRect(center - half, center + half, color, QuadStyle::Symbol, {u, 0.f}, {u + 1.f, 1.f});
}

float ContrastRatio(const glm::vec3& a, const glm::vec3& b) {
    const float la = Luminance(glm::clamp(a, 0.f, 1.f));
    const float lb = Luminance(glm::clamp(b, 0.f, 1.f));
    // The 0.05 keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A tie goes to dark. Grey 0.5 has a luminance near 0.21, which gives dark about 4.7 and white
// about 4.0, so dark wins.
glm::vec4 ReadableTextColor(const glm::vec3& background) {
    return ContrastRatio(glm::vec3(kDarkText), background) >=
                   ContrastRatio(glm::vec3(kLightText), background)
               ? kDarkText
               : kLightText;
}

}  // namespace sw
