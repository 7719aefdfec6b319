/*
 * Checks how the runner's collector turns a touched pickup into a change of the bomb's remaining
 * time. Each case gets a fresh scene, puts one pickup over the standing runner, steps the engine
 * and compares the time before and after. A last test checks that the collector refers to the
 * scene's own bomb.
 */
#include "bomb/collector.hpp"

#include <gtest/gtest.h>

#include "../runner/run_fixture.hpp"
#include "bomb/bomb.hpp"
#include "platform/engine.hpp"
#include "platform/physics.hpp"
#include "track/collectible.hpp"

namespace sw {
namespace {

using run_testing::RunScene;

// A pickup overlapping the runner where it stands before the run starts.
struct Pickup {
    const char* tag = "Collectible";
    bool triggerOnChild = false;
    bool hasCollectible = true;
    bool collectedBefore = false;
};

// Returns null when the case has no Collectible, so the caller's Ref is then empty and has to be
// tested before use. With triggerOnChild the tag and collider go on the child while Collectible
// stays on the root, so that case gains time only if the component is found from the child's
// collider.
Collectible* PlacePickup(Engine& engine, const Pickup& pickup, float timeValue) {
    Engine::BuildBatch batch(engine);
    GameObject& root = engine.CreateGameObject("Pickup");
    root.transform().localPosition = {0.f, 0.9f, 0.f};
    GameObject& volume =
        pickup.triggerOnChild ? engine.CreateGameObject("Model", &root.transform()) : root;
    volume.tag = pickup.tag;
    SphereCollider& sphere = volume.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    if (!pickup.hasCollectible) {
        return nullptr;
    }
    Collectible& collectible = root.AddComponent<Collectible>();
    collectible.timeValue = timeValue;
    collectible.isCollected = pickup.collectedBefore;
    return &collectible;
}

TEST(Collector, HandsAPickupsTimeToTheBombOnce) {
    struct Case {
        const char* what;
        Pickup pickup;
        float timeValue;
        float expectedGain;
    };
    const Case cases[] = {
        {"a time pickup", {}, 3.f, 3.f},
        {"a pickup that takes time", {}, -2.f, -2.f},
        {"the trigger on a part of the pickup", {.triggerOnChild = true}, 4.f, 4.f},
        {"a collider without the tag", {.tag = "Untagged"}, 3.f, 0.f},
        {"a tagged collider that is no pickup", {.hasCollectible = false}, 3.f, 0.f},
        {"a pickup already collected", {.collectedBefore = true}, 3.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunScene scene;
        const float before = scene.bomb().remainingTime;
        Ref<Collectible> collectible = PlacePickup(scene.engine, c.pickup, c.timeValue);

        // A pickup counted twice would show here as a gain of 6 instead of 3.
        scene.Steps(30);  // the runner stands still: the overlap lasts

        EXPECT_FLOAT_EQ(scene.bomb().remainingTime - before, c.expectedGain);
        // string_view compares the text; comparing the const char* values would compare addresses.
        // The already collected case keeps the tag and is left out, since its flag starts true.
        if (std::string_view(c.pickup.tag) != "Collectible" && collectible) {
            EXPECT_FALSE(collectible->isCollected) << "a pickup that was not touched stays";
        }
    }
}

TEST(Collector, FindsTheBombTheRunnerCarries) {
    RunScene scene;
    const Collector* collector = scene.runner().gameObject().GetComponent<Collector>();
    ASSERT_NE(collector, nullptr);
    EXPECT_EQ(collector->bomb.Get(), &scene.bomb());
}

}  // namespace
}  // namespace sw
