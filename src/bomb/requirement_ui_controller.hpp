#pragma once

#include <vector>

#include "bomb/requiremet_cell.hpp"
#include "platform/component.hpp"

namespace sw {

// The row of requirement cells across the top of the screen: cell i shows entry i of the
// level's requirement list, whatever entry that is by now.
class RequirementUiController final : public ComponentOf<RequirementUiController> {
public:
    std::vector<Ref<RequiremetCell>> cells;
    Ref<GameObject> cellTemplate;
    // Reference pixels between the centres of neighbouring cells; the row stays centred.
    float cellSpacing = 150.f;

    std::vector<ColorRequirement>& requirements() const;

    void Awake() override;

    void UpdateUI();
    // A gate of this colour was passed with no wire of it left: its cell shows the mistake,
    // or, for a colour the row has no cell of, a stand-in cell at the row's end.
    void ShowMistake(WireType type);

private:
    void RemoveChildren();
    void AddCell(const ColorRequirement& entry);
    void LayOutCells();
    RequiremetCell* MistakeCellFor(WireType type);

    Ref<RequiremetCell> standIn;
};

}  // namespace sw
