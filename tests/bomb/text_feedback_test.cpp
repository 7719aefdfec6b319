/*
 * Checks the floating text that reports time won or lost: its wording and colour for each sign,
 * and its removal when its animation ends. The first and last tests build the component by hand;
 * the middle one lets the bomb create it through AddTime.
 */
#include "bomb/text_feedback.hpp"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "../runner/run_fixture.hpp"
#include "platform/engine.hpp"

namespace sw {
namespace {

using run_testing::RunScene;

TEST(TextFeedbackTest, ShowsTheSignedAmountInTheColourOfItsSign) {
    RunScene run;
    GameObject& object = run.engine.CreateGameObject("Feedback");
    TextMesh& mesh = object.AddComponent<TextMesh>();
    TextFeedback& feedback = object.AddComponent<TextFeedback>();
    feedback.feedbackText = &mesh;
    const GameSettings& settings = *Settings::s(run.engine);
    // Zero gets no sign and takes the negative colour. Rounding -0.4 gives negative zero, which
    // would print as "-0" if it were formatted directly, so both forms of zero are covered.
    const struct {
        float value;
        const char* text;
        bool positive;
    } cases[] = {
        {3.f, "+3", true}, {12.f, "+12", true}, {-2.f, "-2", false},
        {0.f, "0", false}, {-0.f, "0", false},  {std::round(-0.4f), "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        feedback.SetText(c.value);
        EXPECT_EQ(std::string(mesh.text()), c.text);
        EXPECT_EQ(mesh.color, c.positive ? settings.positiveTextColor : settings.negativeTextColor);
    }
}

TEST(TextFeedbackTest, TheEndOfTheAnimationTakesTheWholeFeedbackAway) {
    RunScene run;
    run.StartRun();
    run.bomb().AddTime(3.f);
    GameObject* clone = run.engine.Find("TimeFeedback(Clone)");
    ASSERT_NE(clone, nullptr);
    // References to the root and its child are taken while both exist; they turn false on
    // destruction, which shows that the parent goes too and not just the text.
    const Ref<GameObject> root = clone;
    const Ref<GameObject> text = &clone->transform().GetChild(0)->gameObject();
    // The checks at 0.7 s and 0.9 s stand on either side of the animation's end.
    run.StepSeconds(0.7);
    EXPECT_TRUE(root);
    run.StepSeconds(0.2);
    EXPECT_FALSE(root);
    EXPECT_FALSE(text);
    EXPECT_EQ(run.engine.Find("TimeFeedback(Clone)"), nullptr);
}

TEST(TextFeedbackTest, WithoutAParentTheEndOfTheAnimationLeavesItAlone) {
    RunScene run;
    GameObject& object = run.engine.CreateGameObject("Feedback");
    TextFeedback& feedback = object.AddComponent<TextFeedback>();
    // Calls the handler by name, and the assertion confirms that the name was found. The step
    // after it gives a delayed destruction time to take effect.
    ASSERT_TRUE(feedback.CallMethod("OnCompletedAnim"));
    run.Step();
    EXPECT_TRUE(Ref<GameObject>(&object));
}

}  // namespace
}  // namespace sw
