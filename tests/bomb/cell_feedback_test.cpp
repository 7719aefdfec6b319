/*
 * Checks how a cell of the requirement row reacts when its colour is done and when a mistake is
 * made on it. The fixture starts a run in the shipped scene and finds the row and the diffuser;
 * the tests cut wires or report a mistake inside a frame, then step to set moments and read the
 * cell's scale, position and visibility. Times are counted from the game clock just before the
 * action, because the effects follow one another on that clock.
 */
#include "bomb/cell_feedback.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../flow/level_fixture.hpp"
#include "bomb/diffuser.hpp"
#include "bomb/requirement_ui_controller.hpp"
#include "bomb/requiremet_cell.hpp"
#include "platform/ui.hpp"

namespace sw {
namespace {

using fixture::GameplayRun;

// The shipped scene at a level of several colours, run started.
class CellFeedbackTest : public ::testing::Test {
protected:
    CellFeedbackTest() : run(3, 4) {
        run.Tap();
        row = run.engine.FindObjectOfType<RequirementUiController>();
        diffuser = run.engine.FindObjectOfType<Diffuser>();
    }

    // Skips empty references and gives null when the row has no cell of that colour.
    RequiremetCell* CellOf(WireType type) const {
        for (const Ref<RequiremetCell>& cell : row->cells) {
            if (cell && cell->type == type) {
                return cell.Get();
            }
        }
        return nullptr;
    }

    // A colour to cut: black would blow the bomb up.
    WireType FirstColour() const {
        for (const Ref<RequiremetCell>& cell : row->cells) {
            if (cell && cell->type != WireType::black) {
                return cell->type;
            }
        }
        return WireType::yellow;
    }

    // Cuts every wire of the colour, through the gates' own call.
    void CutAll(WireType type) {
        // A call cuts one wire and returns it, so the empty loop goes on until none of that colour
        // is required and the call gives null.
        run.InFrame([&] {
            while (diffuser->CutWireOfTypeIfRequired(type, true) != nullptr) {
            }
        });
    }

    // Steps until that much game time has passed since `from`.
    void StepTo(double from, double seconds) {
        // The tiny slack keeps rounding in the summed frame times from costing an extra frame. The
        // clock may still end up to a frame past the target.
        while (run.engine.time.time < from + seconds - 1e-9) {
            run.Step();
        }
    }

    GameplayRun run;
    RequirementUiController* row = nullptr;
    Diffuser* diffuser = nullptr;
};

TEST_F(CellFeedbackTest, ADoneColoursCellPopsSettlesAndShrinksAwayBeforeItHides) {
    ASSERT_NE(row, nullptr);
    ASSERT_GE(row->cells.size(), 2u);
    const WireType done = FirstColour();
    RequiremetCell* cell = CellOf(done);
    const double start = run.engine.time.time;
    CutAll(done);
    ASSERT_EQ(cell->requirementInfo.requiredAmount, 0);
    const auto scale = [&] { return cell->transform().localScale.x; };
    // The end of the pop is where the cell is largest.
    StepTo(start, CellFeedback::kPopSeconds);
    EXPECT_GT(scale(), 1.2f) << "the tick pops";
    StepTo(start, 0.6);
    EXPECT_NEAR(scale(), 1.f, 0.02f) << "and settles";
    // The shrinking is over by now but the hide delay is not: the cell is almost invisible and yet
    // still active.
    StepTo(start, CellFeedback::kShrinkAt + CellFeedback::kShrinkSeconds + 0.02);
    EXPECT_LT(scale(), 0.05f) << "gone just before the cell hides";
    EXPECT_TRUE(cell->gameObject().activeSelf());
    StepTo(start, RequiremetCell::kHideDelaySeconds + 0.05);
    EXPECT_FALSE(cell->gameObject().activeSelf());
    // The other colours are untouched.
    for (const Ref<RequiremetCell>& other : row->cells) {
        if (other->type != done) {
            EXPECT_EQ(other->transform().localScale.x, 1.f);
        }
    }
}

TEST_F(CellFeedbackTest, AMistakeBringsTheHiddenCellBackRedAndShakingThenHidesIt) {
    const WireType done = FirstColour();
    RequiremetCell* cell = CellOf(done);
    CutAll(done);
    StepTo(run.engine.time.time, RequiremetCell::kHideDelaySeconds + 0.1);
    ASSERT_FALSE(cell->gameObject().activeSelf());
    // The place to return to, read while the cell is hidden and nothing moves it.
    const float rest = cell->GetComponent<RectTransform>()->anchoredPosition.x;

    const double start = run.engine.time.time;
    run.InFrame([&] { row->ShowMistake(done); });
    const CellFeedback& feedback = *cell->GetComponent<CellFeedback>();
    EXPECT_TRUE(cell->gameObject().activeSelf());
    // The earlier shrink left the scale near zero, so showing the mistake has to restore it, or
    // the cell would come back too small to see.
    EXPECT_EQ(cell->transform().localScale.x, 1.f);
    float widest = 0.f;
    // Ends 0.05 s early so that a frame landing just past the end cannot fail the check inside.
    while (run.engine.time.time < start + CellFeedback::kMistakeSeconds - 0.05) {
        EXPECT_TRUE(feedback.ShowsMistake(run.engine.time.time));
        // The shake swings both ways through the resting place, so a single sample could be near
        // zero; the largest distance over the whole time is what counts.
        widest = std::max(widest,
                          std::abs(cell->GetComponent<RectTransform>()->anchoredPosition.x - rest));
        run.Step();
    }
    EXPECT_GT(widest, CellFeedback::kShakeReach * 0.5f) << "it shakes";
    // The mistake adds its own shrink before the cell hides for the second time.
    StepTo(start, CellFeedback::kMistakeSeconds + CellFeedback::kMistakeShrinkSeconds + 0.05);
    EXPECT_EQ(cell->GetComponent<RectTransform>()->anchoredPosition.x, rest) << "back in place";
    EXPECT_FALSE(cell->gameObject().activeSelf()) << "and hidden again";
}

TEST_F(CellFeedbackTest, AMistakeOnAColourOffTheBombShowsAStandInCellAtTheRowsEnd) {
    std::vector<WireType> shown;
    for (const Ref<RequiremetCell>& cell : row->cells) {
        shown.push_back(cell->type);
    }
    // Looks for a colour the row does not show. The level has to leave at least one of these four
    // off the bomb, as the first value is kept if none is found.
    WireType absent = WireType::yellow;
    for (WireType type : {WireType::yellow, WireType::green, WireType::blue, WireType::purple}) {
        if (std::find(shown.begin(), shown.end(), type) == shown.end()) {
            absent = type;
            break;
        }
    }
    const size_t cells = row->cells.size();
    const double start = run.engine.time.time;
    run.InFrame([&] { row->ShowMistake(absent); });
    EXPECT_EQ(row->cells.size(), cells) << "cell i still shows entry i";
    std::vector<RequiremetCell*> all;
    row->gameObject().GetComponentsInChildren(all);
    const RequiremetCell* standIn = nullptr;
    // Starts far to the left so that the first ordinary cell replaces it.
    float rightmost = -1e9f;
    for (const RequiremetCell* cell : all) {
        const float x = cell->GetComponent<RectTransform>()->anchoredPosition.x;
        if (cell->type == absent) {
            standIn = cell;
        } else {
            rightmost = std::max(rightmost, x);
        }
    }
    ASSERT_NE(standIn, nullptr);
    EXPECT_TRUE(standIn->GetComponent<CellFeedback>()->ShowsMistake(run.engine.time.time));
    EXPECT_GT(standIn->GetComponent<RectTransform>()->anchoredPosition.x, rightmost);
    StepTo(start, CellFeedback::kMistakeSeconds + CellFeedback::kMistakeShrinkSeconds + 0.05);
    EXPECT_FALSE(standIn->gameObject().activeSelf());
}

}  // namespace
}  // namespace sw
