/*
 * Checks that one confetti manager survives per engine and that it spawns bursts from a template
 * at a given place and heading. The fixture owns the engine, and the tests observe spawning by
 * searching it for particle systems. A manager without a template must spawn nothing and leave a
 * log entry.
 */
#include "bomb/confetti_manager.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/particle_system.hpp"
#include "platform/singleton.hpp"

namespace sw {
namespace {

class ConfettiManagerTest : public ::testing::Test {
public:
    ConfettiManager& MakeManager(const char* name) {
        return engine.CreateGameObject(name).AddComponent<ConfettiManager>();
    }

    // The template's own particle system is not expected in this count: the first activation must
    // give exactly 1 although the template already exists.
    size_t CountBursts() const {
        std::vector<ParticleSystem*> found;
        engine.FindObjectsOfType(found);
        return found.size();
    }

    // Declared before the engine, which is constructed with it: members are built in order and
    // destroyed in reverse, so the storage outlives the engine.
    MemoryPrefsStorage storage;
    Engine engine{42, storage};
};

TEST_F(ConfettiManagerTest, ALaterManagerDestroysItsOwnObject) {
    Ref<ConfettiManager> first;
    // A Ref tests false once its object is destroyed, which is what the check on the second
    // manager relies on; a raw pointer would dangle.
    Ref<ConfettiManager> second;
    {
        Engine::BuildBatch batch(engine);
        first = &MakeManager("First");
        second = &MakeManager("Second");
    }
    EXPECT_EQ(FindInstance<ConfettiManager>(engine), first.Get());
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(engine.Find("Second"), nullptr);
    EXPECT_EQ(&ConfettiManager::Instance(engine), first.Get());
}

TEST_F(ConfettiManagerTest, ActivateConfettiClonesTheBurstFacingTheDirection) {
    GameObject& burst = engine.CreateTemplate("Burst");
    burst.AddComponent<ParticleSystem>();
    ConfettiManager& manager = MakeManager("ConfettiManager");
    manager.confetti = &burst;

    struct Case {
        glm::vec3 direction;
        glm::vec3 expectedForward;
    };
    const Case cases[] = {
        {{0.f, 0.f, 1.f}, {0.f, 0.f, 1.f}},
        {{3.f, 0.f, 0.f}, {1.f, 0.f, 0.f}},
        {{0.f, 0.f, -2.f}, {0.f, 0.f, -1.f}},
        {{0.f, 5.f, 0.f}, {0.f, 1.f, 0.f}},
        {{0.f, -1.f, 0.f}, {0.f, -1.f, 0.f}},
        {{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}},  // no direction: no turn
    };
    size_t bursts = 0;
    for (const Case& c : cases) {
        // Packs the direction into one number to identify the case: {0, 5, 0} gives 50 and {0, 0,
        // -2} gives -200.
        SCOPED_TRACE(c.direction.x + 10 * c.direction.y + 100 * c.direction.z);
        const glm::vec3 at{1.f, 2.f, 3.f};
        manager.ActivateConfetti(at, c.direction);
        ++bursts;
        // Earlier bursts stay in the scene, so the total grows by one per case. Stopping here on a
        // mismatch also keeps back() from being called on an empty list.
        ASSERT_EQ(CountBursts(), bursts);

        std::vector<ParticleSystem*> found;
        engine.FindObjectsOfType(found);
        // Relies on the search listing the newest clone last; all clones share one position, so
        // only the heading could reveal a wrong pick.
        const Transform& clone = found.back()->transform();
        EXPECT_NEAR(glm::distance(clone.position(), at), 0.f, 1e-5f);
        const glm::vec3 forward = clone.forward();
        // The expected headings have unit length, so {3, 0, 0} must come out as {1, 0, 0}.
        EXPECT_NEAR(glm::distance(forward, c.expectedForward), 0.f, 1e-5f);
        EXPECT_TRUE(found.back()->isPlaying()) << "a burst plays when it appears";
    }
    EXPECT_TRUE(burst.isTemplate()) << "the template itself stays out of the scene";
}

TEST_F(ConfettiManagerTest, WithoutATemplateNothingAppears) {
    ConfettiManager& manager = MakeManager("ConfettiManager");
    manager.ActivateConfetti({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
    EXPECT_EQ(CountBursts(), 0u);
    EXPECT_FALSE(engine.log.OfType("log").empty());
}

}  // namespace
}  // namespace sw
