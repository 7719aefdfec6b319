/*
 * Draws the pictures on requirement cells and the reward star as quads added to a QuadBatch.
 * AddCellArt picks one of four looks, and CellAmountColor tests the same conditions to say whether
 * a number belongs on the cell, so the two must be kept in step. Both need the same time within a
 * frame, or a number could land on top of a mistake's cross. Sizes are shares of a rectangle's
 * shorter side.
 */
#include "backend/gl/hud_art.hpp"

#include <algorithm>
#include <utility>

#include "backend/gl/symbol_quads.hpp"
#include "bomb/cell_feedback.hpp"
#include "platform/ui.hpp"

namespace sw {
namespace {

constexpr glm::vec4 kDangerRed{0.92f, 0.1f, 0.08f, 1.f};
constexpr glm::vec4 kSkullColor{0.96f, 0.96f, 0.94f, 1.f};
constexpr float kFrameShare = 0.07f;
constexpr float kCornerSymbolShare = 0.3f;
constexpr glm::vec4 kCrossColor{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kCrossRimColor{0.25f, 0.f, 0.f, 1.f};
constexpr float kCrossShare = 0.72f;

// A cell without a background image counts as white; the image's alpha is dropped.
glm::vec3 CellColor(const RequiremetCell& cell) {
    return cell.backgroundImage ? glm::vec3(cell.backgroundImage->color) : glm::vec3(1.f);
}

// The side strips fit between the top and bottom ones, so no corner is covered twice: a 100 by 50
// rectangle at the origin with width 4 has sides from y 4 to 46.
void AddFrame(const UiRect& rect, float width, const glm::vec4& color, QuadBatch& batch) {
    const glm::vec2 a = rect.min;
    const glm::vec2 b = rect.max;
    batch.AddRect(a, {b.x, a.y + width}, color, QuadStyle::Solid);
    batch.AddRect({a.x, b.y - width}, b, color, QuadStyle::Solid);
    batch.AddRect({a.x, a.y + width}, {a.x + width, b.y - width}, color, QuadStyle::Solid);
    batch.AddRect({b.x - width, a.y + width}, {b.x, b.y - width}, color, QuadStyle::Solid);
}

bool ShowsMistake(const RequiremetCell& cell, double now) {
    const CellFeedback* feedback = cell.GetComponent<CellFeedback>();
    return feedback != nullptr && feedback->ShowsMistake(now);
}

// Red over the cell's colour, the colour's symbol kept in the corner so the player still sees
// which colour it was, and a white cross over the middle.
void AddMistake(const RequiremetCell& cell, const UiRect& rect, QuadBatch& batch) {
    const float side = std::min(rect.size().x, rect.size().y);
    batch.AddRect(rect.min, rect.max, kDangerRed, QuadStyle::Solid);
    const float corner = side * kCornerSymbolShare;
    // With a side of 100 the symbol's size is 30 and it is placed 19.5 in from the two max edges.
    const glm::vec2 at{rect.max.x - corner * 0.65f, rect.max.y - corner * 0.65f};
    AddSymbolRect(batch, at, corner, SymbolFor(cell.type), kCrossColor);
    // The larger dark cross goes in first, so the white one leaves it showing as a rim.
    AddSymbolRect(batch, rect.center(), side * kCrossShare * 1.18f, Symbol::Cross, kCrossRimColor);
    AddSymbolRect(batch, rect.center(), side * kCrossShare, Symbol::Cross, kCrossColor);
}

}  // namespace

void AddCellArt(const RequiremetCell& cell, const UiRect& rect, double now, QuadBatch& batch) {
    const float side = std::min(rect.size().x, rect.size().y);
    // Tested first, so a mistake also replaces the art of black and finished cells.
    if (ShowsMistake(cell, now)) {
        AddMistake(cell, rect, batch);
        return;
    }
    if (cell.type == WireType::black) {
        AddFrame(rect, side * kFrameShare, kDangerRed, batch);
        AddSymbolRect(batch, rect.center(), side * 0.8f, Symbol::Skull, kSkullColor);
        return;
    }
    const glm::vec4 ink = ReadableTextColor(CellColor(cell));
    if (cell.requirementInfo.requiredAmount <= 0) {
        AddSymbolRect(batch, rect.center(), side * 0.7f, Symbol::Tick, ink);
        return;
    }
    const float corner = side * kCornerSymbolShare;
    const glm::vec2 at{rect.max.x - corner * 0.65f, rect.max.y - corner * 0.65f};
    AddSymbolRect(batch, at, corner, SymbolFor(cell.type), ink);
}

void AddStar(const UiRect& rect, const glm::vec4& color, QuadBatch& batch) {
    const glm::vec2 c = rect.center();
    const float size = std::min(rect.size().x, rect.size().y);
    // Green and blue fall further than red, so the rim turns warm as well as dark: white becomes
    // 0.55, 0.35, 0.2.
    const glm::vec4 rim{color.x * 0.55f, color.y * 0.35f, color.z * 0.2f, color.w};
    // One pointed ray pair along `along`, `width` wide, as a stretched diamond.
    const auto ray = [&](glm::vec2 along, float length, float width, const glm::vec4& ink) {
        const glm::vec2 across{-along.y, along.x};
        const glm::vec2 a = along * (0.5f * length);
        const glm::vec2 b = across * (0.5f * width);
        const auto at = [&](glm::vec2 p) { return glm::vec3(c + p, 0.f); };
        AddSymbol(batch, {at(-a - b), at(a - b), at(a + b), at(-a + b)}, Symbol::Diamond, ink);
    };
    const glm::vec2 straight[] = {{1.f, 0.f}, {0.f, 1.f}};
    const glm::vec2 turned[] = {{0.7071f, 0.7071f}, {-0.7071f, 0.7071f}};
    // The rim rays all go in before the coloured ones, or a later ray's rim would cut across an
    // earlier ray. At size 100 a straight ray is 100 by 36 on a rim of 118 by 42.5.
    for (const auto& [ink, grow] : {std::pair{rim, 1.18f}, std::pair{color, 1.f}}) {
        for (const glm::vec2& along : turned) {
            ray(along, size * 0.62f * grow, size * 0.3f * grow, ink);
        }
        for (const glm::vec2& along : straight) {
            ray(along, size * grow, size * 0.36f * grow, ink);
        }
    }
}

// The colour is read as well as written: the alpha it holds on entry is kept. When the result is
// false it is untouched.
bool CellAmountColor(const RequiremetCell& cell, double now, glm::vec4& color) {
    if (cell.type == WireType::black || cell.requirementInfo.requiredAmount <= 0 ||
        ShowsMistake(cell, now)) {
        return false;
    }
    const float alpha = color.w;
    color = ReadableTextColor(CellColor(cell));
    color.w = alpha;
    return true;
}

}  // namespace sw
