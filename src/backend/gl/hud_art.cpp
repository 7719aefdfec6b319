#include "backend/gl/hud_art.hpp"

#include <algorithm>

#include "backend/gl/symbol_quads.hpp"
#include "platform/ui.hpp"

namespace sw {
namespace {

constexpr glm::vec4 kDangerRed{0.92f, 0.1f, 0.08f, 1.f};
constexpr glm::vec4 kSkullColor{0.96f, 0.96f, 0.94f, 1.f};
constexpr float kFrameShare = 0.07f;
constexpr float kCornerSymbolShare = 0.3f;

glm::vec3 CellColor(const RequiremetCell& cell) {
    return cell.backgroundImage ? glm::vec3(cell.backgroundImage->color) : glm::vec3(1.f);
}

void AddFrame(const UiRect& rect, float width, const glm::vec4& color, QuadBatch& batch) {
    const glm::vec2 a = rect.min;
    const glm::vec2 b = rect.max;
    batch.AddRect(a, {b.x, a.y + width}, color, QuadStyle::Solid);
    batch.AddRect({a.x, b.y - width}, b, color, QuadStyle::Solid);
    batch.AddRect({a.x, a.y + width}, {a.x + width, b.y - width}, color, QuadStyle::Solid);
    batch.AddRect({b.x - width, a.y + width}, {b.x, b.y - width}, color, QuadStyle::Solid);
}

}  // namespace

void AddCellArt(const RequiremetCell& cell, const UiRect& rect, QuadBatch& batch) {
    const float side = std::min(rect.size().x, rect.size().y);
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

bool CellAmountColor(const RequiremetCell& cell, glm::vec4& color) {
    if (cell.type == WireType::black || cell.requirementInfo.requiredAmount <= 0) {
        return false;
    }
    const float alpha = color.w;
    color = ReadableTextColor(CellColor(cell));
    color.w = alpha;
    return true;
}

}  // namespace sw
