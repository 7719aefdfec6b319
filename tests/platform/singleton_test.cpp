#include "platform/singleton.hpp"
#include "support/call_in_update.hpp"
#include "support/frames.hpp"

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace sw {
namespace {

class Manager : public ComponentOf<Manager> {
public:
    static Ref<Manager> instance;
    bool registered = false;
    bool destroyed = false;

    static Manager& Instance() { return InstanceOrCreate(instance, "Manager"); }

    void Awake() override { registered = RegisterInstance(instance, *this); }
    void OnDestroy() override { destroyed = true; }
};

Ref<Manager> Manager::instance;

class SingletonTest : public ::testing::Test {
public:
    void SetUp() override { Manager::instance.Reset(); }

    Manager& MakeManager(const char* name) {
        return engine.CreateGameObject(name).AddComponent<Manager>();
    }

    MemoryPrefsStorage storage;
    Engine engine{42, storage};
};

TEST_F(SingletonTest, ALaterInstanceDestroysItsOwnObjectAndTheFirstStays) {
    struct Case {
        const char* when;
        void (*make)(SingletonTest&);  // makes First, then Second
    };
    const Case cases[] = {
        // Between frames the duplicate is gone, memory and all, before AddComponent returns.
        {"one after the other",
         [](SingletonTest& t) {
             t.MakeManager("First");
             t.MakeManager("Second");
         }},
        {"both in one scene build",
         [](SingletonTest& t) {
             Engine::BuildBatch batch(t.engine);
             t.MakeManager("First");
             t.MakeManager("Second");
         }},
        {"while a frame runs",
         [](SingletonTest& t) {
             t.engine.CreateGameObject("Runner").AddComponent<support::CallInUpdate>().call = [&t] {
                 t.MakeManager("First");
                 const Ref<Manager> second = &t.MakeManager("Second");
                 EXPECT_FALSE(second) << "the duplicate reads as gone at once";
             };
             t.engine.Frame(support::kFrame);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        c.make(*this);
        for (int frame = 0; frame < 2; ++frame) {
            GameObject* first = engine.Find("First");
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(Manager::instance, first->GetComponent<Manager>());
            EXPECT_TRUE(Manager::instance->registered);
            EXPECT_EQ(engine.Find("Second"), nullptr);
            std::vector<Manager*> managers;
            engine.FindObjectsOfType(managers, true);
            EXPECT_EQ(managers.size(), 1u);
            engine.Frame(support::kFrame);
        }
        engine.Destroy(*engine.Find("First"));
    }
}

TEST_F(SingletonTest, ADestroyedInstanceLetsTheNextOneRegister) {
    Manager& first = MakeManager("First");
    engine.Destroy(first.gameObject());
    EXPECT_FALSE(Manager::instance);

    Manager& next = MakeManager("Next");
    EXPECT_TRUE(next.registered);
    EXPECT_EQ(Manager::instance, &next);
}

TEST_F(SingletonTest, InstanceOrCreateMakesANamedObjectOnlyWhenThereIsNone) {
    const size_t before = engine.ObjectCount();
    Manager& made = Manager::Instance();
    EXPECT_EQ(engine.ObjectCount(), before + 1);
    EXPECT_EQ(made.gameObject().name, "Manager");
    EXPECT_TRUE(made.registered);
    EXPECT_EQ(&Manager::Instance(), &made);
    EXPECT_EQ(engine.ObjectCount(), before + 1);

    engine.Destroy(made.gameObject());
    Manager& existing = MakeManager("Placed");
    EXPECT_EQ(&Manager::Instance(), &existing);
    EXPECT_EQ(engine.Find("Manager"), nullptr);
}

TEST_F(SingletonTest, InstanceOrCreateDuringABuildCountsAtOnceAndSurvivesItsOwnAwake) {
    Manager* made = nullptr;
    {
        Engine::BuildBatch batch(engine);
        made = &Manager::Instance();
        EXPECT_EQ(&Manager::Instance(), made) << "a second call in the same build";
        EXPECT_FALSE(made->registered) << "not awake yet";
    }
    EXPECT_TRUE(made->registered);
    EXPECT_FALSE(made->destroyed);
    EXPECT_EQ(Manager::instance, made);
    engine.Frame(support::kFrame);
    EXPECT_EQ(engine.Find("Manager"), &made->gameObject());
}

}  // namespace
}  // namespace sw
