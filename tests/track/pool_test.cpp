#include "track/pool.hpp"

#include <gtest/gtest.h>

#include "../runner/run_fixture.hpp"
#include "content/track_templates.hpp"
#include "platform/engine.hpp"
#include "platform/object_pool.hpp"
#include "platform/physics.hpp"
#include "platform/singleton.hpp"
#include "track/pool_destroyer.hpp"

namespace sw {
namespace {

using run_testing::RunScene;

constexpr float kSlowShare = 0.35f;  // of the start speed, while in a puddle

// A runner on the bare track, with puddles added before the run starts.
class PuddleTest : public ::testing::Test {
protected:
    // A puddle of the given length along the track, centred at z.
    void AddPuddle(float z, float length) {
        GameObject& puddle = scene.engine.CreateGameObject("Puddle");
        puddle.transform().localPosition = {0.f, 0.f, z};
        BoxCollider& box = puddle.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {3.f, 0.2f, length};
        box.center = {0.f, 0.1f, 0.f};
        puddle.AddComponent<Pool>();
    }

    // Runs until the runner's origin has passed z; false if it never gets there.
    bool RunTo(float z) {
        for (int frame = 0; frame < 1200 && scene.runner().position().z < z; ++frame) {
            scene.Step();
        }
        return scene.runner().position().z >= z;
    }

    void ExpectSlowed(bool slowed) {
        const PlayerMovement& movement = scene.movement();
        EXPECT_EQ(movement.isInPuddle, slowed);
        EXPECT_FLOAT_EQ(movement.targetMovementSpeed, slowed
                                                          ? kSlowShare * movement.startMovementSpeed
                                                          : movement.startMovementSpeed);
    }

    RunScene scene;
};

// The track's own obstacle: its puddle spans z 8.5 to 11.5 when placed at 10; the runner's
// capsule (radius 0.4) touches it from 8.1 to 11.9.
TEST_F(PuddleTest, TheTracksPuddleSlowsTheRunnerOnlyWhileItStandsInIt) {
    const content::TrackTemplates& templates = content::GetTrackTemplates(scene.engine);
    scene.engine.Instantiate(*templates.obstacle, {0.f, 0.f, 10.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    scene.StartRun();
    ASSERT_TRUE(RunTo(7.9f));
    ExpectSlowed(false);
    ASSERT_TRUE(RunTo(8.3f));
    ExpectSlowed(true);
    ASSERT_TRUE(RunTo(11.7f));
    ExpectSlowed(true);
    EXPECT_LT(scene.movement().movementSpeed, 0.5f * scene.movement().startMovementSpeed);
    ASSERT_TRUE(RunTo(12.1f));
    ExpectSlowed(false);
}

TEST_F(PuddleTest, LeavingOneOfTwoOverlappingPuddlesRestoresFullSpeed) {
    AddPuddle(10.f, 3.f);  // touched from 8.1 to 11.9
    AddPuddle(12.f, 3.f);  // touched from 10.1 to 13.9
    scene.StartRun();
    ASSERT_TRUE(RunTo(10.5f));
    ExpectSlowed(true);
    ASSERT_TRUE(RunTo(12.2f));
    ExpectSlowed(false);
    ASSERT_TRUE(RunTo(14.2f));
    ExpectSlowed(false);
}

TEST_F(PuddleTest, OnlyTheTaggedRunnerIsSlowed) {
    AddPuddle(5.f, 3.f);
    scene.runner().gameObject().tag = "Untagged";
    scene.StartRun();
    ASSERT_TRUE(RunTo(5.f));
    ExpectSlowed(false);

    // A collider tagged "Player" that carries no movement is passed over.
    GameObject& stray = scene.engine.CreateGameObject("Stray");
    stray.tag = "Player";
    BoxCollider& box = stray.AddComponent<BoxCollider>();
    Pool& pool = *scene.engine.FindObjectOfType<Pool>();
    pool.OnTriggerEnter(box);
    pool.OnTriggerExit(box);
    ExpectSlowed(false);
}

// A pooled track item with a PoolDestroyer: once destroyed, the pool never hands it out.
TEST(PoolDestroyerTest, ADestroyedPooledObjectIsForgottenByThePool) {
    MemoryPrefsStorage storage;
    Engine engine(3, storage);
    ObjectPool& pool = engine.CreateGameObject("ObjectPool").AddComponent<ObjectPool>();
    GameObject& original = engine.CreateTemplate("Item");
    original.AddComponent<PoolDestroyer>();

    Ref<GameObject> kept = &pool.Spawn(original, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    pool.Despawn(*kept);
    ASSERT_EQ(pool.KeptCount(), 1);
    engine.Destroy(*kept);
    EXPECT_EQ(pool.KeptCount(), 0);
    GameObject& fresh = pool.Spawn(original, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_TRUE(fresh.activeInHierarchy());

    // Taking the component off leaves its object as it is.
    engine.Destroy(*fresh.GetComponent<PoolDestroyer>());
    EXPECT_TRUE(fresh.activeInHierarchy());
    EXPECT_EQ(pool.KeptCount(), 0);
}

}  // namespace
}  // namespace sw
