// The parts of the picture the scene data leaves to the renderer: soft shadows, the symbols
// that tell the wire colours apart without colour, the danger sign of black gates with its
// flash and shake, and gates and pickups fading before they cover the runner and the bomb.
#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "backend/gl/renderer.hpp"
#include "backend/gl/symbol_quads.hpp"
#include "bomb/bomb.hpp"
#include "bomb/wire.hpp"
#include "platform/game_object.hpp"
#include "runner/player_movement.hpp"
#include "track/collectible.hpp"
#include "track/gate.hpp"
#include "track/torch.hpp"

namespace sw {
namespace {

// Fading: fully drawn from this far ahead of the runner, down to the floor at the runner, gone
// once behind it, where only the camera would still meet it.
constexpr float kFadeStartAhead = 3.f;
constexpr float kFadeFloor = 0.22f;
constexpr float kGoneBehind = 2.5f;
constexpr float kFadingBehind = 1.f;

constexpr float kShadowLift = 0.02f;  // above the track, under the feet
constexpr glm::vec4 kDangerRed{0.9f, 0.08f, 0.06f, 1.f};
constexpr glm::vec4 kSignWhite{0.97f, 0.97f, 0.95f, 1.f};
constexpr float kFlashSeconds = 0.5f;
constexpr float kFlashAlpha = 0.5f;
constexpr float kShakeSeconds = 0.45f;
constexpr float kShakeReach = 0.18f;

// Where the gate's colour panel sits under the arch's top bar, and the black gate's sign
// above it, in the gate's frame.
constexpr glm::vec3 kPanelSymbol{0.f, 2.0f, -0.17f};
constexpr float kPanelSymbolSize = 0.62f;
constexpr glm::vec3 kDangerSign{0.f, 3.35f, 0.f};
constexpr float kDangerSignSize = 1.5f;

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

std::array<glm::vec3, 4> Upright(const glm::vec3& center, float size) {
    const glm::vec3 r{0.5f * size, 0.f, 0.f};
    const glm::vec3 u{0.f, 0.5f * size, 0.f};
    return {center - r - u, center + r - u, center + r + u, center - r + u};
}

// The track item an object belongs to, if any.
const Transform* ItemOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.GetComponent<Gate>() != nullptr || o.GetComponent<Collectible>() != nullptr ||
            o.GetComponent<Torch>() != nullptr) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace

// Kept while they live, even when their object is later switched off.
void Renderer::NoteRunner(const GameObject& object) {
    if (!runner) {
        if (const PlayerMovement* movement = object.GetComponent<PlayerMovement>()) {
            runner = &movement->transform();
        }
    }
    if (!bomb) {
        bomb = object.GetComponent<Bomb>();
    }
}

float Renderer::FadeFor(const GameObject& object) const {
    if (!runner) {
        return 1.f;
    }
    const Transform* item = ItemOf(object);
    if (item == nullptr) {
        return 1.f;
    }
    const float ahead = item->position().z - runner->position().z;
    const float near = kFadeFloor + (1.f - kFadeFloor) * Smooth(0.f, kFadeStartAhead, ahead);
    return near * Smooth(-kGoneBehind, -kFadingBehind, ahead);
}

void Renderer::AddShadow(const glm::vec3& at, float radius, float strength) {
    if (strength <= 0.f) {
        return;
    }
    const float y = (runner ? runner->position().y : at.y) + kShadowLift;
    const glm::vec3 c{at.x, y, at.z};
    groundBatch.Add({c + glm::vec3(-radius, 0.f, -radius), c + glm::vec3(radius, 0.f, -radius),
                     c + glm::vec3(radius, 0.f, radius), c + glm::vec3(-radius, 0.f, radius)},
                    {0.f, 0.f}, {1.f, 1.f}, {0.05f, 0.08f, 0.12f, strength}, QuadStyle::Glow);
}

void Renderer::AddGateSign(const Gate& gate, float fade) {
    if (fade <= 0.f) {
        return;
    }
    const glm::vec3 base = gate.transform().position();
    if (gate.type == WireType::black) {
        const glm::vec3 at = base + kDangerSign;
        batch.Add(Upright(at, kDangerSignSize), {0.f, 0.f}, {1.f, 1.f},
                  kDangerRed * glm::vec4(1.f, 1.f, 1.f, fade), QuadStyle::Disc);
        AddSymbol(batch, Upright(at - glm::vec3(0.f, 0.f, 0.01f), kDangerSignSize * 0.78f),
                  Symbol::Skull, kSignWhite * glm::vec4(1.f, 1.f, 1.f, fade));
        return;
    }
    glm::vec3 panel{1.f};
    const MeshRenderer* arch = gate.handles.empty() ? nullptr : gate.handles[0].Get();
    if (arch != nullptr && arch->materials.size() > 1) {
        panel = glm::vec3(arch->materials[1].color);
    }
    glm::vec4 ink = ReadableTextColor(panel);
    ink.w = fade;
    AddSymbol(batch, Upright(base + kPanelSymbol, kPanelSymbolSize), SymbolFor(gate.type), ink);
}

void Renderer::AddWireSymbol(const Wire& wire, const View& view) {
    if (wire.isCut || wire.wireRoot.empty() || !wire.wireRoot[0]) {
        return;
    }
    // On the wire's upper tip, a little towards the camera, about a wire's width across.
    const glm::vec3 tip = wire.wireRoot[0]->transform().position();
    const float size = 0.16f;
    const glm::vec3 at = tip + glm::normalize(view.position - tip) * 0.05f;
    const glm::vec3 r = view.right * (0.5f * size);
    const glm::vec3 u = view.up * (0.5f * size);
    const glm::vec4 color = wire.type == WireType::black ? kDangerRed : kSignWhite;
    AddSymbol(batch, {at - r - u, at + r - u, at + r + u, at - r + u}, SymbolFor(wire.type), color);
}

void Renderer::NoteBlackGate(const Gate& gate, double now) {
    if (gate.type != WireType::black || !gate.isUsed) {
        return;
    }
    std::erase_if(usedBlackGates, [](const Ref<const Gate>& g) { return !g; });
    if (std::none_of(usedBlackGates.begin(), usedBlackGates.end(),
                     [&](const Ref<const Gate>& g) { return g.Get() == &gate; })) {
        usedBlackGates.emplace_back(&gate);
        dangerSince = now;
    }
}

glm::vec3 Renderer::DangerShake(double now) const {
    const float t = static_cast<float>(now - dangerSince);
    if (t < 0.f || t > kShakeSeconds) {
        return glm::vec3(0.f);
    }
    const float reach = kShakeReach * (1.f - t / kShakeSeconds);
    return {reach * std::sin(t * 83.f), 0.7f * reach * std::cos(t * 71.f), 0.f};
}

void Renderer::AddDangerFlash(glm::vec2 screen, double now) {
    const float t = static_cast<float>(now - dangerSince);
    if (t < 0.f || t > kFlashSeconds) {
        return;
    }
    glm::vec4 color = kDangerRed;
    color.w = kFlashAlpha * (1.f - t / kFlashSeconds);
    batch.AddRect({0.f, 0.f}, screen, color, QuadStyle::Vignette);
    batch.AddRect({0.f, 0.f}, screen, color * glm::vec4(1.f, 1.f, 1.f, 0.5f), QuadStyle::Solid);
}

}  // namespace sw
