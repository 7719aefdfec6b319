/*
 * Runs CameraShake through whole engine frames and checks how shake adds up, dies down and turns
 * into camera offsets. Amounts go in through AddShake, the fixture steps the engine, and the tests
 * read back the remaining amount and the two offsets.
 */
#include "platform/camera_shake.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

using support::kFrame;

class CameraShakeTest : public ::testing::Test {
protected:
    CameraShake& AddShaker() {
        return engine.CreateGameObject("Camera").AddComponent<CameraShake>();
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Frame(kFrame);
        }
    }

    MemoryPrefsStorage storage;
    Engine engine{1, storage};
};

TEST_F(CameraShakeTest, AmountsAddUpWithinZeroToOne) {
    // The range is applied after each amount, not to the final sum: 1, -3, 0.25 goes to 1, then 0,
    // then 0.25, while the plain sum of -1.75 would end at 0.
    const struct {
        std::vector<float> amounts;
        float total;
    } cases[] = {
        {{0.3f}, 0.3f},        {{0.6f, 0.6f}, 1.f}, {{2.f}, 1.f},
        {{0.5f, -0.2f}, 0.3f}, {{-0.5f}, 0.f},      {{1.f, -3.f, 0.25f}, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.amounts));
        CameraShake& shake = AddShaker();
        for (const float amount : c.amounts) {
            shake.AddShake(amount);
        }
        EXPECT_FLOAT_EQ(shake.amount(), c.total);
    }
}

TEST_F(CameraShakeTest, DiesDownByItselfAndThenStopsMovingTheCamera) {
    CameraShake& shake = AddShaker();
    shake.AddShake(1.f);
    Steps(24);
    // The decay is linear in time, and 24 frames make up the 0.4 s used here.
    EXPECT_NEAR(shake.amount(), 1.f - shake.decayPerSecond * 0.4f, 1e-4f);
    Steps(60);
    EXPECT_EQ(shake.amount(), 0.f);
    EXPECT_EQ(shake.positionOffset, glm::vec3(0.f));
    EXPECT_EQ(shake.angleOffset, glm::vec3(0.f));
}

TEST_F(CameraShakeTest, OffsetsStayWithinTheSquaredAmountOfTheLimits) {
    CameraShake& shake = AddShaker();
    shake.AddShake(0.8f);
    bool moved = false;
    for (int frame = 0; frame < 30; ++frame) {
        Steps(1);
        const float strength = shake.amount() * shake.amount();
        // The bound applies to x and y separately, so their combined length may reach sqrt(2)
        // times it.
        const float limit = strength * shake.maxOffset * std::sqrt(2.f) + 1e-6f;
        EXPECT_LE(glm::length(shake.positionOffset), limit);
        EXPECT_EQ(shake.positionOffset.z, 0.f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::abs(shake.angleOffset[axis]), strength * shake.maxAngle + 1e-6f);
        }
        moved = moved || glm::length(shake.positionOffset) > 0.f;
    }
    // Offsets stuck at zero would pass the upper bounds above.
    EXPECT_TRUE(moved);
}

TEST_F(CameraShakeTest, TheSameShakeMovesTwoCamerasAlike) {
    CameraShake& a = AddShaker();
    CameraShake& b = AddShaker();
    a.AddShake(0.7f);
    b.AddShake(0.7f);
    for (int frame = 0; frame < 20; ++frame) {
        Steps(1);
        // Exact equality leaves no room for randomness that differs between cameras.
        EXPECT_EQ(a.positionOffset, b.positionOffset);
        EXPECT_EQ(a.angleOffset, b.angleOffset);
    }
}

}  // namespace
}  // namespace sw
