#include "bomb/requiremet_cell.hpp"

#include <cstdio>

#include "bomb/cell_feedback.hpp"
#include "flow/settings.hpp"
#include "platform/game_object.hpp"

namespace sw {

void RequiremetCell::Start() {
    // A clone is filled in before it starts; this shows the same entry on its first frame.
    UpdateInfo(requirementInfo);
}

void RequiremetCell::UpdateInfo(ColorRequirement info) {
    requirementInfo = info;
    type = info.type;
    const glm::vec4 color = GetColorForType();
    if (backgroundImage) {
        backgroundImage->color = color;
    }
    if (text) {
        char amount[16];
        std::snprintf(amount, sizeof amount, "%d", info.requiredAmount);
        text->SetText(amount);
    }
    if (info.requiredAmount == 0) {
        Invoke("DisableSelf", kHideDelaySeconds);
        if (CellFeedback* feedback = GetComponent<CellFeedback>()) {
            feedback->Finish();
        }
    }
}

glm::vec4 RequiremetCell::GetColorForType() {
    const std::vector<ColorInfo>& colors = Settings::s(engine())->colors;
    for (const ColorInfo& info : colors) {
        if (info.type == type) {
            return info.color;
        }
    }
    if (colors.empty()) {
        return glm::vec4(1.f);
    }
    // The same fallback as the gates, so a cell and its gate never disagree on a colour.
    type = colors.front().type;
    return colors.front().color;
}

void RequiremetCell::DisableSelf() {
    gameObject().SetActive(false);
}

std::span<const Component::Method> RequiremetCell::Methods() const {
    static const Method methods[] = {SW_METHOD(RequiremetCell, DisableSelf)};
    return methods;
}

}  // namespace sw
