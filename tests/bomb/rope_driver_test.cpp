#include "bomb/rope_driver.hpp"

#include <gtest/gtest.h>

#include "bomb/bomb.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"

namespace sw {
namespace {

// A bomb carrying a rope of linked segments, hung from an attachment point the driver slides.
struct RopeScene {
    explicit RopeScene(float sceneTime) : engine(1, storage) {
        Engine::BuildBatch batch(engine);
        GameObject& bombObject = engine.CreateTemplate("Bomb");
        bomb = &bombObject.AddComponent<Bomb>();
        bomb->remainingTime = sceneTime;
        GameObject& ropeObject = engine.CreateGameObject("Rope", &bombObject.transform());
        ropeObject.AddComponent<LinkedSegments>();
        GameObject& point = engine.CreateGameObject("Attachment", &ropeObject.transform());
        point.transform().localPosition = {0.4f, 0.f, 0.f};
        driver = &ropeObject.AddComponent<RopeDriver>();
        driver->ropeAttachmentPoint = &point.transform();
    }

    // The driver on its own, frame by frame: the bomb is a template, so it neither starts
    // its countdown nor moves the time the test sets.
    void Frame() { driver->Update(); }
    float X() const { return driver->ropeAttachmentPoint->localPosition.x; }

    MemoryPrefsStorage storage;
    Engine engine;
    Bomb* bomb = nullptr;
    RopeDriver* driver = nullptr;
};

TEST(RopeDriverTest, StepsOncePerFrameTowardTheWholeSecondsLeft) {
    RopeScene scene(10.7f);
    scene.driver->Awake();
    EXPECT_EQ(scene.driver->startParticleCount, 10);
    EXPECT_FLOAT_EQ(scene.driver->startX, 0.4f);

    scene.bomb->remainingTime = 7.2f;  // three seconds lost: three frames of steps left
    for (int frame = 1; frame <= 4; ++frame) {
        scene.Frame();
        EXPECT_EQ(scene.driver->currentParticleCount, std::max(7, 10 - frame));
    }
    EXPECT_NEAR(scene.X(), 0.1f, 1e-5f);

    scene.bomb->remainingTime = 15.f;  // more than at the start: back only to where it began
    for (int frame = 0; frame < 5; ++frame) {
        scene.Frame();
    }
    EXPECT_EQ(scene.driver->targetParticleCount, 10);
    EXPECT_EQ(scene.driver->currentParticleCount, 10);
    EXPECT_NEAR(scene.X(), 0.4f, 1e-5f);
}

TEST(RopeDriverTest, NeverBelowOneAndStillOnceTheTimeHasRunOut) {
    RopeScene scene(3.f);
    scene.driver->Awake();
    scene.bomb->remainingTime = 0.4f;
    for (int frame = 0; frame < 5; ++frame) {
        scene.Frame();
    }
    EXPECT_EQ(scene.driver->targetParticleCount, 1);
    EXPECT_EQ(scene.driver->currentParticleCount, 1);
    EXPECT_NEAR(scene.X(), 0.2f, 1e-5f);

    for (const float spent : {0.f, -2.f}) {
        scene.bomb->remainingTime = spent;
        scene.driver->currentParticleCount = 3;
        scene.Frame();
        EXPECT_EQ(scene.driver->currentParticleCount, 3) << spent;
        EXPECT_NEAR(scene.X(), 0.2f, 1e-5f);
    }
}

}  // namespace
}  // namespace sw
