#include "bomb/requirement_ui_controller.hpp"

#include "bomb/cell_feedback.hpp"
#include "flow/level_manager.hpp"
#include "platform/engine.hpp"
#include "platform/ui.hpp"

namespace sw {

std::vector<ColorRequirement>& RequirementUiController::requirements() const {
    return LevelManager::Instance(engine()).requirements;
}

void RequirementUiController::Awake() {
    // At creation, not at start: the bombs register their wires when they start, and the
    // first registration must already reach the row.
    LevelManager::Instance(engine()).UpdateUIEvent.Subscribe(*this, [this] { UpdateUI(); });
    RemoveChildren();
    if (!cellTemplate || cellTemplate->GetComponent<RequiremetCell>() == nullptr) {
        engine().log.Log(
            "RequirementUiController: no cell template with a RequiremetCell; "
            "the requirement row stays empty");
    }
}

void RequirementUiController::RemoveChildren() {
    // Collected first: outside a frame a destroy releases at once and shortens the list.
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < transform().childCount(); ++i) {
        children.emplace_back(&transform().GetChild(i)->gameObject());
    }
    for (const Ref<GameObject>& child : children) {
        if (child) {
            engine().Destroy(*child);
        }
    }
    cells.clear();
}

void RequirementUiController::UpdateUI() {
    if (!cellTemplate) {
        return;
    }
    const std::vector<ColorRequirement>& list = requirements();
    const size_t existing = cells.size();
    for (size_t i = 0; i < list.size(); ++i) {
        if (i >= cells.size()) {
            AddCell(list[i]);
        } else if (cells[i]) {
            cells[i]->UpdateInfo(list[i]);
        }
    }
    if (cells.size() != existing) {
        LayOutCells();
    }
}

void RequirementUiController::AddCell(const ColorRequirement& entry) {
    GameObject& clone = engine().Instantiate(*cellTemplate, &transform());
    RequiremetCell* cell = clone.GetComponent<RequiremetCell>();
    if (cell != nullptr) {
        cell->UpdateInfo(entry);
    }
    // Kept even when empty, so cell i still stands for entry i.
    cells.emplace_back(cell);
}

void RequirementUiController::LayOutCells() {
    const float middle = 0.5f * static_cast<float>(cells.size() - 1);
    for (size_t i = 0; i < cells.size(); ++i) {
        RectTransform* rect = cells[i] ? cells[i]->GetComponent<RectTransform>() : nullptr;
        if (rect != nullptr) {
            rect->anchoredPosition.x = (static_cast<float>(i) - middle) * cellSpacing;
        }
    }
}

}  // namespace sw

namespace sw {

void RequirementUiController::ShowMistake(WireType type) {
    RequiremetCell* cell = MistakeCellFor(type);
    CellFeedback* feedback = cell != nullptr ? cell->GetComponent<CellFeedback>() : nullptr;
    if (feedback != nullptr) {
        feedback->ShowMistake();
    }
}

RequiremetCell* RequirementUiController::MistakeCellFor(WireType type) {
    for (const Ref<RequiremetCell>& cell : cells) {
        if (cell && cell->type == type) {
            return cell.Get();
        }
    }
    if (!cellTemplate) {
        return nullptr;
    }
    if (!standIn) {
        GameObject& clone = engine().Instantiate(*cellTemplate, &transform());
        standIn = clone.GetComponent<RequiremetCell>();
        if (!standIn) {
            return nullptr;
        }
    }
    // Done already, as far as the row can tell: shown with no number, never with a tick.
    if (CellFeedback* feedback = standIn->GetComponent<CellFeedback>()) {
        feedback->Finish();
    }
    standIn->UpdateInfo({type, 0});
    if (RectTransform* rect = standIn->GetComponent<RectTransform>()) {
        const float count = static_cast<float>(cells.size());
        rect->anchoredPosition.x = count > 0.f ? (0.5f * (count + 1.f)) * cellSpacing : 0.f;
    }
    return standIn.Get();
}

}  // namespace sw
