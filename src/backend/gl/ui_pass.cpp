/*
 * Turns the UI tree into quads for one frame. AddUi walks each root canvas in drawing order and,
 * for every element, adds its picture, cell art, slider and label in that order, so a label lies
 * over its own picture. The order of calls into the batch is therefore the stacking order. The
 * scratch lists are refilled on each call, while the sprite kinds stay known between frames.
 */
#include "backend/gl/ui_pass.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "backend/gl/hud_art.hpp"
#include "backend/gl/symbol_quads.hpp"
#include "backend/gl/text_quads.hpp"
#include "backend/gl/ui_layout.hpp"
#include "platform/engine.hpp"
#include "platform/text_mesh.hpp"

namespace sw {
namespace {

void AddImage(const Image& image, SpriteKind kind, const UiRect& rect, QuadBatch& batch) {
    const float fill = std::clamp(image.fillAmount, 0.f, 1.f);
    if (fill <= 0.f || image.color.w <= 0.f) {
        return;
    }
    if (kind == SpriteKind::Gear) {
        // The shorter side keeps the gear square. Its fill amount only matters when it is zero, as
        // for the star.
        AddSymbolRect(batch, rect.center(), std::min(rect.size().x, rect.size().y), Symbol::Gear,
                      image.color);
        return;
    }
    if (kind == SpriteKind::Star) {
        AddStar(rect, image.color, batch);
        return;
    }
    // Kinds without a case of their own become a plain filled rectangle.
    const QuadStyle style = kind == SpriteKind::Vignette ? QuadStyle::Vignette
                            : kind == SpriteKind::Glow   ? QuadStyle::Glow
                                                         : QuadStyle::Solid;
    // The u range is cut with the width, so the picture is cropped and not squeezed: 200 pixels at
    // a fill of 0.25 draw 50 pixels with u up to 0.25.
    const glm::vec2 max{rect.min.x + rect.size().x * fill, rect.max.y};
    batch.AddRect(rect.min, max, image.color, style, {0.f, 0.f}, {fill, 1.f});
}

void AddSlider(const Slider& slider, const UiRect& rect, QuadBatch& batch) {
    const float span = slider.maxValue - slider.minValue;
    // An empty or reversed range shows an empty bar and avoids dividing by zero.
    const float share =
        span > 0.f ? std::clamp((slider.value - slider.minValue) / span, 0.f, 1.f) : 0.f;
    // The track goes in first so that the fill covers it.
    batch.AddRect(rect.min, rect.max, kSliderTrackColor, QuadStyle::Solid);
    if (share > 0.f) {
        batch.AddRect(rect.min, {rect.min.x + rect.size().x * share, rect.max.y}, kSliderFillColor,
                      QuadStyle::Solid);
    }
}

// A requirement cell draws its amount itself, in a colour that reads on the cell.
const RequiremetCell* CellOfAmount(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    return parent != nullptr ? parent->gameObject().GetComponent<RequiremetCell>() : nullptr;
}

}  // namespace

void AddUi(const Engine& engine, glm::vec2 screen, const FontAtlas& font, QuadBatch& batch,
           DrawScratch& scratch) {
    std::vector<Canvas*>& canvases = scratch.canvases;
    canvases.clear();
    engine.FindObjectsOfType(canvases);
    for (const Canvas* canvas : canvases) {
        const Transform* parent = canvas->transform().parent();
        // The outer canvas's walk already visits a nested one; starting again here would draw it
        // twice, laid out against the whole screen.
        if (parent != nullptr && parent->gameObject().GetComponentInParent<Canvas>() != nullptr) {
            continue;
        }
        ForEachUiElement(
            canvas->gameObject(), screen,
            [&](const GameObject& object, const UiRect& rect, float scale) {
                if (const Image* image = object.GetComponent<Image>();
                    image != nullptr && image->enabled()) {
                    AddImage(*image, scratch.spriteKinds.Of(image->sprite), rect, batch);
                }
                if (const RequiremetCell* cell = object.GetComponent<RequiremetCell>()) {
                    AddCellArt(*cell, rect, engine.time.time, batch);
                }
                if (const Slider* slider = object.GetComponent<Slider>();
                    slider != nullptr && slider->enabled()) {
                    AddSlider(*slider, rect, batch);
                }
                const TextMesh* text = object.GetComponent<TextMesh>();
                if (text != nullptr && text->enabled() && !text->text().empty()) {
                    glm::vec4 color = text->color;
                    // Only a label directly under a cell takes this path; other labels keep their
                    // own colour.
                    if (const RequiremetCell* cell = CellOfAmount(object);
                        cell != nullptr && !CellAmountColor(*cell, engine.time.time, color)) {
                        // Ends the visit of this object only; the walk goes on to its children.
                        return;
                    }
                    // Text is laid out with a line height of 1, so this is the line height in
                    // pixels: font size 30 at scale 1.5 gives 45.
                    const float size = text->fontSize * scale;
                    // The scale applies first and the move second, so the text grows about the
                    // centre of its rectangle.
                    const glm::mat4 place =
                        glm::scale(glm::translate(glm::mat4(1.f), glm::vec3(rect.center(), 0.f)),
                                   glm::vec3(size, size, 1.f));
                    AddOutlinedTextQuads(batch, font, text->text(), place, color,
                                         text->outlineColor, scratch.glyphs);
                }
            });
    }
}

}  // namespace sw
