/*
 * Runs an engine frame by frame over a checkpoint with two flags and checks how opening it turns
 * them. The state becomes Passed within the call to Open, while the flags need about a quarter
 * second of frames to arrive, so the tests step first and then read the angles.
 */
#include "track/checkpoint.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "support/frames.hpp"
#include "track/flag.hpp"

namespace sw {
namespace {

class CheckpointTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Turned itself, so a flag that tipped in world space instead of its own would show.
        GameObject& object = engine.CreateGameObject("Checkpoint");
        object.transform().SetLocalEulerAngles({0.f, 90.f, 0.f});
        checkpoint = &object.AddComponent<Checkpoint>();
        // Two different starting tilts tell a turn added to the flag's own angle from a turn to a
        // fixed angle.
        const float startTilt[] = {0.f, 30.f};
        for (float tilt : startTilt) {
            GameObject& flag = engine.CreateGameObject("Flag", &object.transform());
            flag.transform().SetLocalEulerAngles({0.f, 0.f, tilt});
            checkpoint->flags.emplace_back(&flag.AddComponent<Flag>());
        }
    }

    // Rounds down and adds a frame, so the time asked for has surely passed: 0.25 s makes 15 + 1 =
    // 16 frames.
    void StepSeconds(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.f) + 1; ++frame) {
            engine.Frame(support::kFrame);
        }
    }

    // The flag's turn about its forward axis; it never turns about the others.
    float Tilt(int flag) const {
        const glm::vec3 angles = checkpoint->flags[flag]->transform().localEulerAngles();
        // The remainder folds a full turn away, so an angle read as 359.995 counts as -0.005 and
        // passes as zero.
        EXPECT_NEAR(std::remainder(angles.x, 360.f), 0.f, 1e-2f);
        EXPECT_NEAR(std::remainder(angles.y, 360.f), 0.f, 1e-2f);
        return angles.z;
    }

    MemoryPrefsStorage storage;
    Engine engine{1, storage};
    Checkpoint* checkpoint = nullptr;
};

TEST_F(CheckpointTest, OpeningTipsEveryFlagAQuarterTurnOnce) {
    EXPECT_EQ(checkpoint->state, Checkpoint::State::Idle);
    checkpoint->Open(false);
    EXPECT_EQ(checkpoint->state, Checkpoint::State::Passed);
    StepSeconds(0.1f);
    EXPECT_GT(Tilt(0), 1.f);
    EXPECT_LT(Tilt(0), 89.f);
    // Ten frames after the first seven make about 0.28 s, past the end of the turn.
    StepSeconds(0.15f);
    EXPECT_NEAR(Tilt(0), 90.f, 1e-3f);
    // This flag began at 30 degrees, and 30 + 90 = 120.
    EXPECT_NEAR(Tilt(1), 120.f, 1e-3f);

    checkpoint->Open(true);
    StepSeconds(0.3f);
    EXPECT_NEAR(Tilt(0), 90.f, 1e-3f) << "a passed checkpoint stays as it is";
    EXPECT_NEAR(Tilt(1), 120.f, 1e-3f);
}

TEST_F(CheckpointTest, AFlagTipsFurtherEachTimeItIsOpened) {
    Flag& flag = *checkpoint->flags[0];
    for (float expected : {90.f, 180.f, 270.f, 360.f}) {
        flag.Open(false);
        StepSeconds(0.25f);
        // The fourth opening ends on 360, which may be read back as 0; the remainder of the
        // difference is 0 either way.
        EXPECT_NEAR(std::remainder(Tilt(0) - expected, 360.f), 0.f, 1e-2f) << expected;
    }
}

TEST_F(CheckpointTest, AMissingFlagIsPassedOver) {
    // The entry stays in the list with its object gone, so Open has to skip it and still reach the
    // flag behind it.
    engine.DestroyImmediate(checkpoint->flags[0]->gameObject());
    checkpoint->Open(false);
    StepSeconds(0.25f);
    EXPECT_NEAR(Tilt(1), 120.f, 1e-3f);
    EXPECT_EQ(checkpoint->state, Checkpoint::State::Passed);
}

}  // namespace
}  // namespace sw
