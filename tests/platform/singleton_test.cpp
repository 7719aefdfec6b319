/*
 * Checks that an engine keeps one registered instance of a component type. Manager registers
 * itself as it wakes and keeps the verdict; the tests make managers through the fixture, then ask
 * the engine which one is registered and which objects are left. The cases vary when a duplicate
 * arrives, what follows the destruction of the registered one, and what asking too early does,
 * which depends on NDEBUG.
 */
#include "platform/singleton.hpp"
#include "support/call_in_update.hpp"
#include "support/frames.hpp"

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine.hpp"

namespace sw {
namespace {

class Manager : public ComponentOf<Manager> {
public:
    bool registered = false;
    bool destroyed = false;

    static Manager& Instance(Engine& engine) {
        return RegisteredInstance<Manager>(engine, "Manager");
    }

    // Runs inside AddComponent, so a caller can read registered as soon as the component is
    // returned, with no frame in between.
    void Awake() override { registered = RegisterInstance(*this); }
    void OnDestroy() override { destroyed = true; }
};

class SingletonTest : public ::testing::Test {
public:
    Manager& MakeManager(const char* name) {
        return engine.CreateGameObject(name).AddComponent<Manager>();
    }

    Manager* Registered() { return FindInstance<Manager>(engine); }

    // Declared before engine, which is constructed with it: members are built in this order and
    // destroyed in reverse, so the storage outlives the engine.
    MemoryPrefsStorage storage;
    Engine engine{42, storage};
};

TEST_F(SingletonTest, ALaterInstanceDestroysItsOwnObjectAndTheFirstStays) {
    struct Case {
        const char* when;
        // A plain function pointer, so the lambdas below capture nothing and get the fixture as an
        // argument.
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
        // The first pass sees the state right after the managers were made, the second the state
        // one frame later, which catches effects that are put off to a frame.
        for (int frame = 0; frame < 2; ++frame) {
            GameObject* first = engine.Find("First");
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(Registered(), first->GetComponent<Manager>());
            EXPECT_TRUE(Registered()->registered);
            EXPECT_EQ(engine.Find("Second"), nullptr);
            std::vector<Manager*> managers;
            engine.FindObjectsOfType(managers, true);
            EXPECT_EQ(managers.size(), 1u);
            engine.Frame(support::kFrame);
        }
        // Leaves no manager registered, so that First of the next case is again the first one.
        engine.Destroy(*engine.Find("First"));
    }
}

TEST_F(SingletonTest, ADestroyedInstanceLetsTheNextOneRegister) {
    Manager& first = MakeManager("First");
    // No frame runs before the checks: the place must be free as soon as Destroy returns.
    engine.Destroy(first.gameObject());
    EXPECT_EQ(Registered(), nullptr);

    Manager& next = MakeManager("Next");
    EXPECT_TRUE(next.registered);
    EXPECT_EQ(Registered(), &next);
}

TEST_F(SingletonTest, InstanceFindsTheRegisteredOneAndMakesNothing) {
    Manager& placed = MakeManager("Placed");
    const size_t before = engine.ObjectCount();
    EXPECT_EQ(&Manager::Instance(engine), &placed);
    EXPECT_EQ(engine.ObjectCount(), before);
}

TEST_F(SingletonTest, EachEngineKeepsItsOwnInstance) {
    MemoryPrefsStorage otherStorage;
    Engine other{7, otherStorage};
    Manager& mine = MakeManager("Mine");
    EXPECT_EQ(FindInstance<Manager>(other), nullptr);
    Manager& theirs = other.CreateGameObject("Theirs").AddComponent<Manager>();
    EXPECT_TRUE(theirs.registered) << "the other engine's first is not a duplicate";
    EXPECT_EQ(&Manager::Instance(engine), &mine);
    EXPECT_EQ(&Manager::Instance(other), &theirs);
}

#ifdef NDEBUG
TEST_F(SingletonTest, AskingBeforeOneIsMadeLogsOnceAndGoesOnWithAFreshOne) {
    // With none registered, Instance makes one and logs it. The second call finds that one, so the
    // log still holds a single entry.
    Manager& made = Manager::Instance(engine);
    EXPECT_EQ(&Manager::Instance(engine), &made);
    EXPECT_EQ(engine.log.OfType("log").size(), 1u);
}
#else
TEST_F(SingletonTest, AskingBeforeOneIsMadeStopsADebugBuild) {
    // The call runs in a child process and its error output is matched against the text, so the
    // engine of this process is left as it was.
    EXPECT_DEATH(Manager::Instance(engine), "No Manager was made before it was asked for");
}
#endif

}  // namespace
}  // namespace sw
