#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "backend/gl/font_atlas.hpp"
#include "backend/gl/quad_batch.hpp"
#include "backend/gl/sprite_kind.hpp"

namespace sw {

class Canvas;
class Engine;

// What drawing keeps between frames, so that a frame allocates nothing and names sprites only
// once.
struct DrawScratch {
    std::vector<Canvas*> canvases;
    std::vector<GlyphQuad> glyphs;
    SpriteKinds spriteKinds;
};

// Colours of the parts of a slider, which has no pictures of its own.
constexpr glm::vec4 kSliderTrackColor{0.f, 0.f, 0.f, 0.35f};
constexpr glm::vec4 kSliderFillColor{1.f, 1.f, 1.f, 0.95f};

// Adds the screen UI of every root canvas to the batch, in screen pixels from the bottom-left:
// pictures (tinted, cut to their fill amount), sliders as a bar, and labels centred in their
// rectangles at their font size in reference pixels.
void AddUi(const Engine& engine, glm::vec2 screen, const FontAtlas& font, QuadBatch& batch,
           DrawScratch& scratch);

}  // namespace sw
