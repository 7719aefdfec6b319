/*
 * Checks the row of cells that shows how many wires of each colour are still to be cut. Show
 * replaces the level manager's list and raises its update event, and the controller answers by
 * making, filling and placing cells, which the tests read back by index. Cells are matched to
 * entries by position in the list, not by colour. The last test builds the full game scene and
 * compares the row with the level's own list.
 */
#include "bomb/requirement_ui_controller.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../flow/level_fixture.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "platform/ui.hpp"
#include "support/frames.hpp"
#include "support/level_bench.hpp"

namespace sw {
namespace {

using support::kFrame;

// As authored: the running game may reorder the colours, never change them.
glm::vec4 ColorOf(WireType type) {
    // Built once and kept apart from the engine's settings, so reordering there cannot affect the
    // expected colours.
    static const GameSettings asset = content::MakeGameSettings();
    for (const ColorInfo& info : asset.colors) {
        if (info.type == type) {
            return info.color;
        }
    }
    // No authored colour has negative channels, so a type missing from the table makes the
    // comparison fail instead of passing by chance.
    return glm::vec4(-1.f);
}

// The settings, the level manager and a requirement row as the HUD builds it, with a cell
// left in the row for layout.
class RequirementUiTest : public ::testing::Test {
public:
    RequirementUiTest() {
        // Holds back waking until the constructor ends, so the controller wakes with its template
        // and spacing set and with the leftover cell already under it.
        Engine::BuildBatch batch(engine);
        support::BuildLevelBench(engine);
        GameObject& row = engine.CreateGameObject("Row");
        controller = &row.AddComponent<RequirementUiController>();
        controller->cellTemplate = &MakeCellTemplate();
        controller->cellSpacing = 100.f;
        leftover = &engine.CreateGameObject("LayoutCell", &row.transform());
    }

    GameObject& MakeCellTemplate() {
        GameObject& cell = engine.CreateTemplate("Cell");
        // The height of -20 is there to be kept: the row sets x for each cell and must leave y as
        // the template has it.
        cell.AddComponent<RectTransform>().anchoredPosition = {0.f, -20.f};
        RequiremetCell& requirement = cell.AddComponent<RequiremetCell>();
        requirement.backgroundImage = &cell.AddComponent<Image>();
        requirement.text =
            &engine.CreateGameObject("Amount", &cell.transform()).AddComponent<TextMesh>();
        return cell;
    }

    // What the diffuser does after every change of the list.
    void Show(std::vector<ColorRequirement> list) {
        // Stored before the event is raised, so a listener that reads the level's list sees the
        // new entries.
        LevelManager::Instance(engine).requirements = std::move(list);
        LevelManager::Instance(engine).UpdateUIEvent.Raise();
    }

    // Uses at, so an index past the end throws instead of reading outside the list.
    RequiremetCell& Cell(size_t i) const { return *controller->cells.at(i); }

    void ExpectCell(size_t i, WireType type, const char* amount) const {
        SCOPED_TRACE("cell " + std::to_string(i));
        EXPECT_EQ(Cell(i).text->text(), amount);
        EXPECT_EQ(Cell(i).backgroundImage->color, ColorOf(type));
    }

    void StepSeconds(double seconds) { support::StepSeconds(engine, seconds); }

    // Declared before the engine that is built from it: members are constructed in this order and
    // destroyed in reverse, so the storage outlives the engine.
    MemoryPrefsStorage storage;
    Engine engine{11, storage};
    Ref<RequirementUiController> controller;
    // Turns false once the object is destroyed, which is how the first test sees that the cell is
    // gone.
    Ref<GameObject> leftover;
};

TEST_F(RequirementUiTest, CreationEmptiesTheRow) {
    EXPECT_FALSE(leftover) << "cells left in the scene for layout go";
    EXPECT_TRUE(controller->cells.empty());
    EXPECT_EQ(controller->transform().childCount(), 0);
}

TEST_F(RequirementUiTest, CellsFollowTheListAsWiresAreCut) {
    // Raised before any frame, as the first wire registration is.
    Show({{WireType::green, 1}, {WireType::yellow, 2}});
    ASSERT_EQ(controller->cells.size(), 2u);
    ExpectCell(0, WireType::green, "1");
    ExpectCell(1, WireType::yellow, "2");
    EXPECT_EQ(controller->transform().childCount(), 2);

    Show({{WireType::green, 1}, {WireType::yellow, 1}});
    ASSERT_EQ(controller->cells.size(), 2u);
    ExpectCell(1, WireType::yellow, "1");

    // An entry that reaches zero stays in the list, so its cell shows "0" for a while and the
    // yellow cell keeps index 1.
    Show({{WireType::green, 0}, {WireType::yellow, 1}});
    ExpectCell(0, WireType::green, "0");
    // 0.9 s and then 1.1 s in total stand on either side of the one-second delay.
    StepSeconds(0.9);
    EXPECT_TRUE(Cell(0).gameObject().activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(Cell(0).gameObject().activeSelf()) << "the green cell hides a second later";
    EXPECT_TRUE(Cell(1).gameObject().activeSelf());
}

TEST_F(RequirementUiTest, CellsKeepTheirPlaceWhileTheEntriesMove) {
    // Wire registration moves a counted colour to the end of the list.
    Show({{WireType::yellow, 1}});
    Show({{WireType::yellow, 1}, {WireType::green, 1}});
    // Cell 0 shows yellow at this point. After the next list the same object has to show green,
    // which proves that cells are refilled in place and not moved along with their colour or made
    // anew.
    Ref<RequiremetCell> first = &Cell(0);
    Show({{WireType::green, 1}, {WireType::yellow, 2}});

    ASSERT_EQ(controller->cells.size(), 2u);
    EXPECT_EQ(&Cell(0), first.Get());
    ExpectCell(0, WireType::green, "1");
    ExpectCell(1, WireType::yellow, "2");
}

TEST_F(RequirementUiTest, TheRowStaysCentredAsItGrows) {
    struct Step {
        std::vector<ColorRequirement> list;
        std::vector<float> x;
    };
    // With a spacing of 100, cell i of n stands at (i - (n - 1) / 2) × 100: two cells give -50 and
    // 50, three give -100, 0 and 100.
    const Step steps[] = {
        {{{WireType::green, 1}}, {0.f}},
        {{{WireType::green, 1}, {WireType::blue, 1}}, {-50.f, 50.f}},
        {{{WireType::green, 1}, {WireType::blue, 1}, {WireType::black, 1}}, {-100.f, 0.f, 100.f}},
    };
    // The steps share one controller, so cells from earlier steps have to move as well: the first
    // goes from 0 to -50 and then to -100.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.list.size());
        Show(step.list);
        ASSERT_EQ(controller->cells.size(), step.x.size());
        for (size_t i = 0; i < step.x.size(); ++i) {
            const RectTransform& rect = *Cell(i).GetComponent<RectTransform>();
            EXPECT_FLOAT_EQ(rect.anchoredPosition.x, step.x[i]);
            EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -20.f);
        }
    }
}

TEST_F(RequirementUiTest, ARowWithoutATemplateStaysEmpty) {
    // Cleared after the controller woke, so the missing template is met when the list is shown.
    controller->cellTemplate.Reset();
    Show({{WireType::green, 1}});
    EXPECT_TRUE(controller->cells.empty());
}

// The shipped scene: the row is built under the canvas and shows the bomb's wires once every
// component has started.
TEST(RequirementUiInGame, TheRowShowsTheBombsWires) {
    for (int level : {1, 4, 5, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        fixture::GameplayRun run(5, level);
        auto* row = run.engine.FindObjectOfType<RequirementUiController>();
        ASSERT_NE(row, nullptr);
        const std::vector<ColorRequirement>& list = run.level().requirements;
        // An empty list would let the loop below pass without comparing anything.
        ASSERT_FALSE(list.empty());
        ASSERT_EQ(row->cells.size(), list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const RequiremetCell& cell = *row->cells[i];
            EXPECT_EQ(cell.text->text(), std::to_string(list[i].requiredAmount));
            EXPECT_EQ(cell.backgroundImage->color, ColorOf(list[i].type));
        }
    }
}

}  // namespace
}  // namespace sw
