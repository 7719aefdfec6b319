/*
 * Settles a gate's wire type at the start and acts on the first player that runs through carrying
 * a Diffuser. Start may draw the type from the level's requirements, then shows the matching parts
 * and colour. On entry that type is offered to the Diffuser, which either returns the wire it cut
 * or nothing, and nothing counts as a mistake while the bomb is live. The type must therefore be
 * final before the gate is reached.
 */
#include "track/gate.hpp"

#include <algorithm>

#include "bomb/bomb.hpp"
#include "bomb/diffuser.hpp"
#include "bomb/requirement_ui_controller.hpp"
#include "bomb/wire.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"

namespace sw {

namespace {

constexpr float kMistakeColorSeconds = 0.25f;

bool SameRequirement(const ColorRequirement& a, const ColorRequirement& b) {
    return a.type == b.type && a.requiredAmount == b.requiredAmount;
}

}  // namespace

ColorRequirement Gate::GetRandomRequirement() const {
    const std::vector<ColorRequirement>& list = LevelManager::Instance(engine()).requirements;
    if (list.empty()) {
        return {};
    }
    // Range leaves out its upper bound, so the index stays inside the list. A requirement listed
    // twice is twice as likely.
    return list[static_cast<size_t>(engine().random.Range(0, static_cast<int>(list.size())))];
}

void Gate::Start() {
    LevelManager& level = LevelManager::Instance(engine());
    ColorRequirement drawn{};
    if (isRandomType && level.currentLevel < 5) {
        drawn = GetRandomRequirement();
        type = drawn.type;
    } else if (isRandomType) {
        // From level 5 on, the draw covers enum values 0 to 4 whether or not the bomb needs them;
        // drawn keeps its default value.
        type = static_cast<WireType>(engine().random.Range(0, 5));
    }
    if (type == WireType::black) {
        // Black stays only when it was drawn from the bomb's own list.
        const auto& list = level.requirements;
        const bool fromList = std::any_of(list.begin(), list.end(),
                                          [&](const auto& r) { return SameRequirement(r, drawn); });
        if (!fromList) {
            // This redraw uses the same list, so it can give black again if the list holds it.
            type = GetRandomRequirement().type;
        }
    }
    const bool black = type == WireType::black;
    if (blackGateObject) {
        blackGateObject->SetActive(black);
    }
    if (plierObject) {
        plierObject->SetActive(!black);
    }
    SetupAppearance(GetColorForType(), 0.f);
}

glm::vec4 Gate::GetColorForType() {
    const std::vector<ColorInfo>& colors = Settings::s(engine())->colors;
    for (const ColorInfo& info : colors) {
        if (info.type == type) {
            return info.color;
        }
    }
    // A type with no colour entry takes over the first entry's type as well as its colour, so the
    // gate cuts what it shows. The colour list must not be empty.
    type = colors.front().type;
    return colors.front().color;
}

void Gate::SetupAppearance(const glm::vec4& color, float duration) {
    for (const Ref<MeshRenderer>& handle : handles) {
        if (!handle) {
            continue;
        }
        // The coloured part is the second material when there are two.
        Material& material =
            handle->materials.size() >= 2 ? handle->materials[1] : handle->materials[0];
        // Zero sets the colour at once, as Start needs; other durations fade from the current
        // colour.
        if (duration == 0.f) {
            material.color = color;
        } else {
            engine().tweens.Color(*handle, material.color, color, duration);
        }
    }
}

void Gate::OnTriggerEnter(Collider& other) {
    if (isUsed || !other.gameObject().CompareTag("Player")) {
        return;
    }
    Diffuser* diffuser = other.gameObject().GetComponentInChildren<Diffuser>();
    // Leaves isUsed unset, so the gate can still be triggered later.
    if (diffuser == nullptr) {
        return;
    }
    if (Wire* wire = diffuser->CutWireOfTypeIfRequired(type, true)) {
        if (plierObject && wire->plierTarget) {
            FlyPliersTo(*wire->plierTarget);
        }
        if (wire->type == WireType::black && blackGateObject) {
            engine().tweens.Scale(blackGateObject->transform(), 0.f, 0.7f).SetEase(Ease::InBounce);
        }
        engine().services.haptics->Impulse(HapticKind::Medium);
    } else if (!diffuser->bomb->isDefused()) {
        // Reached only when no wire was cut and the bomb is still live; after defusing, a gate is
        // used up without penalty.
        diffuser->AddMistake();
        SetupAppearance(Settings::s(engine())->negativeColor, kMistakeColorSeconds);
        if (auto* row = engine().FindObjectOfType<RequirementUiController>()) {
            row->ShowMistake(type);
        }
    }
    isUsed = true;
}

void Gate::FlyPliersTo(Transform& plierTarget) {
    Transform& pliers = plierObject->transform();
    // Reparenting comes first, so that local zero below means the wire's own target point and
    // localScale is read under the new parent.
    pliers.SetParent(&plierTarget, true);
    Tweens& tweens = engine().tweens;
    // The move ends at 0.15 + 0.35 = 0.5 s. The slight shrink ends at 0.4 s and its follow-up
    // waits 0.2 s, so the pliers vanish from 0.6 to 1.0 s, after landing.
    tweens.LocalMove(pliers, glm::vec3(0.f), 0.35f).SetDelay(0.15f);
    // Once on the wire, the pliers bounce away to nothing and stay as an invisible child.
    tweens.Scale(pliers, 0.95f * pliers.localScale, 0.25f)
        .SetDelay(0.15f)
        .OnComplete([&tweens, &pliers] {
            tweens.Scale(pliers, 0.f, 0.4f).SetDelay(0.2f).SetEase(Ease::InBounce);
        });
}

}  // namespace sw
