/*
 * Checks a single cell that shows one colour's remaining count as text on a background of that
 * colour. UpdateInfo stores the entry, looks its colour up in the settings and fills in both
 * parts; a cell that starts with an entry already set shows it in its first frame. An entry with a
 * count of zero hides the cell a second later. Tests therefore run a frame where the start matters
 * and step time where hiding does.
 */
#include "bomb/requiremet_cell.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/game_settings_asset.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

using support::kFrame;

class RequiremetCellTest : public ::testing::Test {
public:
    // The settings have to be in the engine before a cell looks up its colour.
    RequiremetCellTest() { content::AddSettings(engine); }

    // A cell made as the scene data makes one: filled in before it wakes.
    RequiremetCell& MakeCell(ColorRequirement shown = {}) {
        // The batch lasts until the function returns, so the image, the text and the entry are all
        // set before the cell wakes.
        Engine::BuildBatch batch(engine);
        GameObject& object = engine.CreateGameObject("Cell");
        RequiremetCell& cell = object.AddComponent<RequiremetCell>();
        cell.backgroundImage = &object.AddComponent<Image>();
        cell.text =
            &engine.CreateGameObject("Amount", &object.transform()).AddComponent<TextMesh>();
        cell.requirementInfo = shown;
        return cell;
    }

    void StepSeconds(double seconds) { support::StepSeconds(engine, seconds); }

    // Reads the engine's live table, so a test that edits the table changes this answer too.
    glm::vec4 ColorOf(WireType type) const {
        for (const ColorInfo& info : Settings::s(engine)->colors) {
            if (info.type == type) {
                return info.color;
            }
        }
        return glm::vec4(-1.f);
    }

    // Has to come before the engine, which is constructed from it and destroyed first.
    MemoryPrefsStorage storage;
    Engine engine{7, storage};
};

TEST_F(RequiremetCellTest, ShowsTheEntryInItsWireColour) {
    struct Case {
        const char* what;
        ColorRequirement info;
        const char* text;
    };
    const Case cases[] = {
        {"green", {WireType::green, 1}, "1"},
        {"yellow", {WireType::yellow, 2}, "2"},
        {"black gets a cell like any colour", {WireType::black, 1}, "1"},
        {"a done colour", {WireType::purple, 0}, "0"},
        {"many", {WireType::blue, 12}, "12"},
    };
    // One cell serves all the cases, so each update also has to overwrite what the case before it
    // left behind.
    RequiremetCell& cell = MakeCell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cell.UpdateInfo(c.info);
        EXPECT_EQ(cell.text->text(), c.text);
        EXPECT_EQ(cell.backgroundImage->color, ColorOf(c.info.type));
        EXPECT_EQ(cell.type, c.info.type);
        EXPECT_EQ(cell.requirementInfo.requiredAmount, c.info.requiredAmount);
    }
}

TEST_F(RequiremetCellTest, AColourMissingFromTheSettingsTakesTheFirstEntry) {
    // A reference to the live table, so the removal below changes what the cell finds.
    std::vector<ColorInfo>& colors = Settings::s(engine)->colors;
    std::erase_if(colors, [](const ColorInfo& c) { return c.type == WireType::blue; });
    // The fallback gives the cell the first entry's type as well as its colour, so cell.type and
    // requirementInfo.type differ afterwards.
    const ColorInfo first = colors.front();
    ASSERT_NE(first.type, WireType::blue);
    RequiremetCell& cell = MakeCell();

    cell.UpdateInfo({WireType::blue, 2});

    EXPECT_EQ(cell.backgroundImage->color, first.color);
    EXPECT_EQ(cell.type, first.type);
    EXPECT_EQ(cell.requirementInfo.type, WireType::blue) << "the entry itself is kept as given";
    EXPECT_EQ(cell.text->text(), "2");
}

TEST_F(RequiremetCellTest, AnEmptyColourTableLeavesTheCellWhite) {
    Settings::s(engine)->colors.clear();
    RequiremetCell& cell = MakeCell();

    cell.UpdateInfo({WireType::green, 1});

    // With no first entry to fall back on, the background is white, and the amount is still
    // written.
    EXPECT_EQ(cell.backgroundImage->color, glm::vec4(1.f));
    EXPECT_EQ(cell.text->text(), "1");
}

TEST_F(RequiremetCellTest, WhenItStartsItShowsTheEntryItWasGiven) {
    RequiremetCell& cell = MakeCell({WireType::green, 3});
    // The entry is stored but not yet shown; the text is filled in when the first frame starts the
    // cell.
    EXPECT_EQ(cell.text->text(), "");

    engine.Frame(kFrame);

    EXPECT_EQ(cell.text->text(), "3");
    EXPECT_EQ(cell.backgroundImage->color, ColorOf(WireType::green));
}

TEST_F(RequiremetCellTest, ADoneColourHidesASecondLaterForGood) {
    RequiremetCell& cell = MakeCell({WireType::green, 1});
    // Lets the cell start with one wire left, so the hiding comes from the update to zero and not
    // from its first entry.
    engine.Frame(kFrame);
    cell.UpdateInfo({WireType::green, 0});

    StepSeconds(0.9);
    EXPECT_TRUE(cell.gameObject().activeSelf()) << "still shown just before the second is up";
    StepSeconds(0.2);
    EXPECT_FALSE(cell.gameObject().activeSelf());

    cell.UpdateInfo({WireType::yellow, 2});
    // Longer than the one-second delay, so a late return of the cell would have had time to
    // happen.
    StepSeconds(1.5);
    EXPECT_FALSE(cell.gameObject().activeSelf()) << "a later update does not show it again";
}

TEST_F(RequiremetCellTest, AColourStillToCutNeverHides) {
    RequiremetCell& cell = MakeCell({WireType::green, 1});
    // Three times the delay after which a finished colour hides, so a timer started for a nonzero
    // count would show.
    StepSeconds(3.0);
    EXPECT_TRUE(cell.gameObject().activeSelf());
}

}  // namespace
}  // namespace sw
