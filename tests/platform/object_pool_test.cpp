/*
 * Drives an ObjectPool through a real Engine to pin down what spawning and despawning do: reuse a
 * kept object of the same template, clone when there is none, keep an object once however often it
 * is despawned, and forget destroyed ones. The fixture builds one pool, two templates and a
 * parent; its Spawn helper dereferences the holder, which must be alive at that moment. Probe sits
 * on the Crate template and counts lifecycle hooks on the clones, which tells a reused object from
 * a fresh one.
 */
#include "platform/object_pool.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/singleton.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

// Counts the hooks its object goes through.
class Probe final : public ComponentOf<Probe> {
public:
    int starts = 0;
    int enables = 0;
    int disables = 0;

    void Start() override { ++starts; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool = &engine.CreateGameObject("ObjectPool").AddComponent<ObjectPool>();
        original = &engine.CreateTemplate("Crate");
        // The scale of 2 differs from the usual 1, so a test can tell the template's pose from one
        // that was left over or reset to identity.
        original->transform().localScale = glm::vec3(2.f);
        original->AddComponent<Probe>();
        other = &engine.CreateTemplate("Barrel");
        holder = &engine.CreateGameObject("Holder");
    }

    void Step() { engine.Frame(support::kFrame); }

    GameObject& Spawn(const GameObject& from, const glm::vec3& at = glm::vec3(0.f)) {
        return pool->Spawn(from, at, glm::quat(1.f, 0.f, 0.f, 0.f), &holder->transform());
    }

    // Must stay above engine, whose initializer takes it: members are built in the order they are
    // declared.
    MemoryPrefsStorage storage;
    Engine engine{7, storage};
    ObjectPool* pool = nullptr;
    GameObject* original = nullptr;
    GameObject* other = nullptr;
    GameObject* holder = nullptr;
};

TEST_F(ObjectPoolTest, ADespawnedObjectComesBackAsTheNextSpawnOfItsTemplate) {
    GameObject& first = Spawn(*original, {1.f, 0.f, 0.f});
    // This frame lets the probe start, so that a second Start after the respawn would show as 2.
    Step();
    first.transform().localScale = glm::vec3(0.f);  // shrunk away before it went back
    pool->Despawn(first);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(pool->KeptCount(), 1);

    const glm::quat turned = QuatFromEuler({0.f, 90.f, 0.f});
    GameObject& again = pool->Spawn(*original, {0.f, 0.f, 5.f}, turned, &holder->transform());
    Step();

    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.activeInHierarchy());
    EXPECT_EQ(pool->KeptCount(), 0);
    EXPECT_EQ(again.transform().parent(), &holder->transform());
    EXPECT_EQ(again.transform().position(), glm::vec3(0.f, 0.f, 5.f));
    EXPECT_NEAR(glm::dot(again.transform().rotation(), turned), 1.f, 1e-5f);
    EXPECT_EQ(again.transform().localScale, glm::vec3(2.f)) << "posed like a fresh clone";
    const Probe& probe = *again.GetComponent<Probe>();
    EXPECT_EQ(probe.starts, 1) << "a reused object does not start again";
    // Enabled at the first spawn and again at the respawn, disabled once by the despawn between
    // them.
    EXPECT_EQ(probe.enables, 2);
    EXPECT_EQ(probe.disables, 1);
}

TEST_F(ObjectPoolTest, SpawnsCloneWhenNothingOfThatTemplateIsKept) {
    GameObject& a = Spawn(*original);
    GameObject& b = Spawn(*original);
    EXPECT_NE(&a, &b) << "both are in use";
    pool->Despawn(a);
    GameObject& barrel = Spawn(*other);
    EXPECT_NE(&barrel, &a) << "a kept crate is no barrel";
    EXPECT_EQ(barrel.name, "Barrel(Clone)");
    EXPECT_EQ(pool->KeptCount(), 1);
}

TEST_F(ObjectPoolTest, DespawningTwiceKeepsTheObjectOnce) {
    GameObject& crate = Spawn(*original);
    pool->Despawn(crate);
    pool->Despawn(crate);
    EXPECT_EQ(pool->KeptCount(), 1);
    EXPECT_EQ(&Spawn(*original), &crate);
    // The spawn above is still in use, so an object kept twice would come out of this second call
    // as well.
    EXPECT_NE(&Spawn(*original), &crate);
}

// Clearing the parent a kept object was spawned under (as a new track does) leaves it kept.
TEST_F(ObjectPoolTest, KeptObjectsOutliveTheirOldParent) {
    GameObject& crate = Spawn(*original);
    pool->Despawn(crate);
    engine.Destroy(*holder);
    // Spawn dereferences holder, so it must point to a live object again before the next call.
    holder = &engine.CreateGameObject("NewHolder");
    EXPECT_EQ(&Spawn(*original), &crate);
    EXPECT_TRUE(crate.activeInHierarchy());
}

TEST_F(ObjectPoolTest, ADestroyedObjectIsNeverHandedOut) {
    // Held as a Ref because a plain reference would dangle after Destroy and could not be asked
    // whether its object is gone.
    Ref<GameObject> crate = &Spawn(*original);
    pool->Despawn(*crate);
    engine.Destroy(*crate);
    ASSERT_FALSE(crate);
    EXPECT_EQ(pool->KeptCount(), 0);
    GameObject& fresh = Spawn(*original);
    EXPECT_TRUE(fresh.IsAlive());
    EXPECT_TRUE(fresh.activeInHierarchy());
}

TEST_F(ObjectPoolTest, AnObjectFromElsewhereIsDestroyedWithALogLine) {
    Ref<GameObject> stranger = &engine.CreateGameObject("Stranger");
    pool->Despawn(*stranger);
    EXPECT_FALSE(stranger);
    EXPECT_EQ(pool->KeptCount(), 0);
    ASSERT_FALSE(engine.log.OfType("log").empty());
    EXPECT_NE(engine.log.OfType("log").back()["text"].get<std::string>().find("Stranger"),
              std::string::npos);
}

TEST_F(ObjectPoolTest, OnePoolPerScene) {
    EXPECT_EQ(pool->gameObject().name, "ObjectPool");
    EXPECT_EQ(&ObjectPool::Instance(engine), pool);
    Ref<GameObject> duplicate = &engine.CreateGameObject("Second");
    // No frame runs before the check: adding the second pool is enough to take its whole object
    // away, and the first stays the instance.
    duplicate->AddComponent<ObjectPool>();
    EXPECT_FALSE(duplicate) << "a second pool removes itself";
    EXPECT_EQ(FindInstance<ObjectPool>(engine), pool);
}

}  // namespace
}  // namespace sw
