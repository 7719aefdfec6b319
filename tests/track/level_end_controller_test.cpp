/*
 * Runs the level end against a live runner scene and checks its sign, its flags and the level
 * state. Each test places the level end first, since the helpers read through the controller found
 * there, and then steps the scene or calls the trigger by hand. Defusing before arrival turns the
 * sign to "Finish" and makes arrival win, while arriving first leaves the level waiting. The
 * sign's scale is sampled at chosen times to follow its animations.
 */
#include "track/level_end_controller.hpp"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "../runner/run_fixture.hpp"
#include "content/track_templates.hpp"
#include "platform/engine.hpp"
#include "platform/physics.hpp"
#include "platform/text_mesh.hpp"

namespace sw {
namespace {

using run_testing::RunScene;
using LevelState = LevelManager::LevelState;

constexpr std::string_view kArrivalText = "Cut the wires!";

// The runner on the bare track with the track's own level end ahead of it.
class LevelEndTest : public ::testing::Test {
protected:
    void PlaceLevelEnd(float z) {
        const content::TrackTemplates& templates = content::GetTrackTemplates(scene.engine);
        GameObject& end = scene.engine.Instantiate(*templates.levelEnd, {0.f, 0.f, z},
                                                   glm::quat(1.f, 0.f, 0.f, 0.f));
        controller = end.GetComponent<LevelEndController>();
        // Both checks guard pointers that sign() and the tests dereference without looking again.
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->levelEndText);
        scene.Step();
    }

    Transform& sign() const { return *controller->levelEndText; }
    std::string_view SignText() const { return sign().GetComponent<TextMesh>()->text(); }
    // One axis stands for the whole scale.
    float SignScale() const { return sign().localScale.x; }

    // Runs until the level leaves Playing; false if it never does.
    bool RunToLevelEnd() {
        // The cap of 600 steps turns a level that never ends into a failure instead of a hang. If
        // the level isn't Playing yet, the loop takes no step and the result is true, so
        // StartRun() has to come first.
        for (int frame = 0; frame < 600 && scene.level().state == LevelState::Playing; ++frame) {
            scene.Step();
        }
        return scene.level().state != LevelState::Playing;
    }

    // The level's events, by name, in the order they were raised.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& record : scene.engine.log.OfType("event")) {
            names.push_back(record["name"]);
        }
        return names;
    }

    RunScene scene;
    LevelEndController* controller = nullptr;
};

TEST_F(LevelEndTest, DefusedOnTheTrackTheSignReadsFinishAndArrivalWinsAtOnce) {
    PlaceLevelEnd(20.f);
    EXPECT_EQ(SignText(), kArrivalText);
    scene.StartRun();
    // Raising the event by hand stands in for cutting wires. The level keeps Playing, so the
    // runner still has to reach the end.
    scene.level().BombDefusedEvent.Raise();
    EXPECT_TRUE(controller->bombDefused);

    // The samples fall at 0.45, 0.55 and 1.05 seconds after the event. The text must change
    // between the first two, while the sign is small, and the sign must be back at full size by
    // the third.
    scene.StepSeconds(0.45);
    EXPECT_EQ(SignText(), kArrivalText) << "the text changes once the sign has shrunk";
    EXPECT_GT(SignScale(), 0.f);
    EXPECT_LT(SignScale(), 1.f);
    scene.StepSeconds(0.1);
    EXPECT_EQ(SignText(), "Finish");
    EXPECT_LT(SignScale(), 0.5f);
    scene.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(SignScale(), 1.f);

    ASSERT_TRUE(RunToLevelEnd());
    EXPECT_EQ(scene.level().state, LevelState::Won);
    const std::vector<std::string> events = Events();
    // Guards the `size() - 2` index below.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "LevelEndEnteredEvent");
    EXPECT_EQ(events.back(), "GameWonEvent");
    // Events() yields one name per record, so the same index finds the matching record. Equal
    // frame numbers prove that the win came in the frame of arrival.
    const auto entered = scene.engine.log.OfType("event")[events.size() - 2];
    EXPECT_EQ(entered["frame"], scene.engine.log.OfType("event").back()["frame"]);

    scene.StepSeconds(0.75);
    EXPECT_EQ(SignScale(), 0.f) << "the sign bounces away on arrival";
    EXPECT_EQ(SignText(), "Finish");
}

TEST_F(LevelEndTest, ArrivingWithWiresLeftWaitsAtTheLevelEnd) {
    PlaceLevelEnd(5.f);
    scene.StartRun();
    ASSERT_TRUE(RunToLevelEnd());
    EXPECT_EQ(scene.level().state, LevelState::LevelEnd);
    EXPECT_TRUE(controller->hasEntered);
    EXPECT_FALSE(controller->bombDefused);

    // At 0.35 seconds the sign must be partway through its exit, and at 0.75 seconds fully gone.
    // The wide bounds leave the exact easing curve free.
    scene.StepSeconds(0.35);
    EXPECT_GT(SignScale(), 0.05f);
    EXPECT_LT(SignScale(), 0.95f);
    scene.StepSeconds(0.4);
    EXPECT_EQ(SignScale(), 0.f);
    // Two more seconds show that waiting alone doesn't win the level.
    scene.StepSeconds(2.0);
    EXPECT_EQ(scene.level().state, LevelState::LevelEnd);
    EXPECT_EQ(SignText(), kArrivalText);

    // The last wire tapped at the level end: the wire bookkeeping wins, the sign stays away.
    scene.level().BombDefusedEvent.Raise();
    EXPECT_TRUE(controller->bombDefused);
    // Longer than the 1.05 seconds in which the sign swaps its text and grows back in the first
    // test, so a swap started here would show up in the scale or the text.
    scene.StepSeconds(1.2);
    EXPECT_EQ(SignScale(), 0.f);
    EXPECT_EQ(SignText(), kArrivalText);
    EXPECT_EQ(scene.level().state, LevelState::LevelEnd);
    for (const std::string& name : Events()) {
        EXPECT_NE(name, "GameWonEvent");
    }
}

TEST_F(LevelEndTest, OnlyThePlayerEntersAndOnlyWhilePlaying) {
    PlaceLevelEnd(30.f);
    Collider& runner = *scene.runner().gameObject().GetComponent<CapsuleCollider>();

    GameObject& stray = scene.engine.CreateGameObject("Stray");
    // The trigger is called directly, so the test needs neither a run nor an overlap at z 30.
    controller->OnTriggerEnter(stray.AddComponent<BoxCollider>());
    EXPECT_FALSE(controller->hasEntered);
    // The scale is exactly 1 because the stray collider must not start the exit animation.
    EXPECT_EQ(SignScale(), 1.f);

    // Before the run starts the state stays, but the sign still bounces away.
    controller->OnTriggerEnter(runner);
    EXPECT_TRUE(controller->hasEntered);
    EXPECT_EQ(scene.level().state, LevelState::Intro);
    scene.StepSeconds(0.75);
    EXPECT_EQ(SignScale(), 0.f);
}

}  // namespace
}  // namespace sw
