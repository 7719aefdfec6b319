/*
 * Tests the engine's object model by comparing exact lists of the hooks that components run.
 * Recorder components append "name.hook" lines to a Trace, a test drives the engine by building
 * objects or stepping frames, and the list is then checked and emptied before the next step. Work
 * that has to happen in the middle of a frame goes through a CallInUpdate component, because calls
 * such as Destroy and LoadScene finish at once between frames but wait for the end of the frame
 * inside one. The tests run from waking and frame order through destroying and cloning to scenes
 * and methods called by name.
 */
#include "platform/engine.hpp"
#include "support/call_in_update.hpp"
#include "support/frames.hpp"
#include "support/greeter.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace sw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Trace = std::vector<std::string>;

using support::CallInUpdate;
using support::Greeter;
using support::kFrame;

// Notes every hook as "<object name>.<hook>", so clones ("X(Clone)") and templates tell apart.
class Recorder : public ComponentOf<Recorder> {
public:
    explicit Recorder(Trace& trace) : trace(&trace) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The name is read when the hook runs, so a clone of "Coin" notes "Coin(Clone).Awake" while
    // its child still notes "Shine.Awake".
    void Note(const char* hook) { trace->push_back(gameObject().name + "." + hook); }

    // The list belongs to the test. Clones write to the same list as their original, which is how
    // one expectation can cover both.
    Trace* trace;
};

// A duplicate that removes itself as it wakes, as managers do.
class SelfDestroyer : public ComponentOf<SelfDestroyer, Recorder> {
public:
    using ComponentOf::ComponentOf;

    // Notes the wake first, then asks for its own object's destruction while Awake is still on the
    // stack. The engine has to cope with an object that is already destroyed before OnEnable is
    // due.
    void Awake() override {
        Recorder::Awake();
        engine().Destroy(gameObject());
    }
};

// Starts in the order it is given, against the others of its start pass.
class OrderedRecorder : public ComponentOf<OrderedRecorder, Recorder> {
public:
    // The trace goes on to Recorder's constructor. In the initializer, the outer order is the
    // member and the inner one the parameter.
    OrderedRecorder(Trace& trace, int order) : ComponentOf(trace), order(order) {}
    int StartOrder() const override { return order; }

private:
    int order;
};

// Runs its action from OnDestroy.
class Farewell : public ComponentOf<Farewell> {
public:
    explicit Farewell(std::function<void()> action) : action(std::move(action)) {}
    // The action must hold a callable, since calling an empty std::function throws.
    void OnDestroy() override { action(); }

private:
    std::function<void()> action;
};

// Has no fields, hooks or methods of its own, so it can be searched for without adding anything to
// a trace.
class Target : public ComponentOf<Target> {};

// Looks for a Target and notes where it stands, both in Awake.
class Seeker : public ComponentOf<Seeker> {
public:
    Ref<Target> found;
    // Starts at a value no test places an object at, so an Awake that did not run cannot pass for
    // one that read the right position.
    glm::vec3 positionInAwake{-1.f};

    void Awake() override {
        found = engine().FindObjectOfType<Target>();
        positionInAwake = transform().position();
    }
};

// Fields of every kind a clone has to carry over or re-point.
class Holder : public ComponentOf<Holder> {
public:
    int value = 0;
    Ref<GameObject> object;
    Ref<Transform> transformRef;
    Ref<Holder> holder;
};

// Hands over the lines so far and leaves the trace empty, so the next expectation sees just the
// hooks that run after this call. Checks that read trace directly leave the lines in place.
Trace Take(Trace& trace) {
    return std::exchange(trace, {});
}

bool Contains(const Trace& trace, const std::string& line) {
    return std::find(trace.begin(), trace.end(), line) != trace.end();
}

class EngineTest : public ::testing::Test {
protected:
    // Every frame has the same length, kFrame, and the expectations rely on each such frame
    // running FixedUpdate exactly once.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Frame(kFrame);
        }
    }

    // A record without a text still adds an entry, an empty one, so the size of the result equals
    // the number of log records and can be compared before and after a call.
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> texts;
        for (const nlohmann::json& record : engine.log.OfType("log")) {
            texts.push_back(record.value("text", ""));
        }
        return texts;
    }

    // Declared ahead of the engine because members are built in order of declaration and the
    // engine's constructor takes it.
    MemoryPrefsStorage storage;
    Engine engine{42, storage};
    Trace trace;
};

// ---- lifecycle ----

TEST_F(EngineTest, HooksRunAwakeThenStartThenTheFrameHooksInObjectOrder) {
    {
        // While the batch lives, new objects and components are made but not woken. Its destructor
        // wakes them, so the closing brace matters as much as any call here.
        Engine::BuildBatch batch(engine);
        engine.CreateGameObject("A").AddComponent<Recorder>(trace);
        engine.CreateGameObject("B").AddComponent<Recorder>(trace);
        EXPECT_THAT(trace, IsEmpty()) << "nothing wakes before the build is complete";
    }
    // Waking goes object by object: A gets both Awake and OnEnable before B gets its Awake.
    EXPECT_THAT(Take(trace), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));

    Step();
    // A frame goes hook by hook instead: all starts, then one hook across all objects before the
    // next hook begins. Every Start comes before the first FixedUpdate, and the second frame below
    // has no starts.
    EXPECT_THAT(Take(trace), ElementsAre("A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate",
                                         "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
    Step();
    EXPECT_THAT(Take(trace), ElementsAre("A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                         "A.LateUpdate", "B.LateUpdate"));
}

// The sort must be stable. With orders 1, 0, 1, 0 the objects of order 0 come first as "1", "3",
// then those of order 1 as "0", "2", each pair in the order it woke.
TEST_F(EngineTest, StartsGoByStartOrderThenByTheOrderOfWaking) {
    struct Case {
        const char* what;
        std::vector<int> orders;  // of objects "0", "1", ... made in that order
        Trace starts;
    };
    // The last case puts the largest and the lowest int in one pass. A comparison that subtracts
    // one order from the other would overflow there and could reverse the result.
    const std::vector<Case> cases = {
        {"two orders, interleaved", {1, 0, 1, 0}, {"1.Start", "3.Start", "0.Start", "2.Start"}},
        {"orders far apart",
         {100, -5, 0, 100, 7},
         {"1.Start", "2.Start", "4.Start", "0.Start", "3.Start"}},
        {"the ends of the range",
         {std::numeric_limits<int>::max(), 0, std::numeric_limits<int>::lowest(), 0},
         {"2.Start", "1.Start", "3.Start", "0.Start"}},
    };
    for (const Case& c : cases) {
        MemoryPrefsStorage ownStorage;
        // Each case gets its own engine, so object "0" of one case cannot run hooks among those of
        // the next.
        Engine own{42, ownStorage};
        {
            Engine::BuildBatch batch(own);
            for (size_t i = 0; i < c.orders.size(); ++i) {
                own.CreateGameObject(std::to_string(i))
                    .AddComponent<OrderedRecorder>(trace, c.orders[i]);
            }
        }
        // Drops the lines noted while waking. The filter below then drops the frame hooks, leaving
        // just the starts in their order.
        trace.clear();
        own.Frame(kFrame);
        Trace starts;
        std::copy_if(trace.begin(), trace.end(), std::back_inserter(starts),
                     [](const std::string& line) { return line.ends_with(".Start"); });
        EXPECT_EQ(starts, c.starts) << c.what;
        trace.clear();
    }
}

// The order of making is the point: Seeker comes first and searches in Awake, so it can succeed
// only if waking is held back until Target exists too.
TEST_F(EngineTest, AwakeFindsAnObjectMadeLaterInTheSameBuild) {
    Seeker* seeker = nullptr;
    Target* target = nullptr;
    {
        Engine::BuildBatch batch(engine);
        seeker = &engine.CreateGameObject("Seeker").AddComponent<Seeker>();
        target = &engine.CreateGameObject("Target").AddComponent<Target>();
    }
    EXPECT_EQ(seeker->found, target);

    // Outside a build each object wakes as it is made, so the same order finds nothing.
    engine.Destroy(target->gameObject());
    // The earlier Target was destroyed just above, otherwise this search would find that one and
    // the check would prove nothing. Awake has already run and searched by the time AddComponent
    // returns.
    Seeker& alone = engine.CreateGameObject("Alone").AddComponent<Seeker>();
    engine.CreateGameObject("Late").AddComponent<Target>();
    EXPECT_FALSE(alone.found);
}

TEST_F(EngineTest, AComponentAddedWhileRunningWakesAtOnceAndStartsNextFrame) {
    GameObject& host = engine.CreateGameObject("Host");
    // Made after Host, so the update pass has not yet come to Late when Host's action adds the
    // component. An engine that took in new components during the pass would run its Update in the
    // same frame.
    GameObject& late = engine.CreateGameObject("Late");
    CallInUpdate& doer = host.AddComponent<CallInUpdate>();
    Step();

    // The expected lists hold only if this action runs in a single frame. Run again in the next
    // frame, it would add a second Recorder and more lines.
    doer.call = [&] {
        late.AddComponent<Recorder>(trace);
        EXPECT_THAT(trace, ElementsAre("Late.Awake", "Late.OnEnable"));
    };
    Step();
    EXPECT_THAT(Take(trace), ElementsAre("Late.Awake", "Late.OnEnable"))
        << "no update in the frame it was added in, even though its object comes later";
    Step();
    EXPECT_THAT(Take(trace),
                ElementsAre("Late.Start", "Late.FixedUpdate", "Late.Update", "Late.LateUpdate"));
}

TEST_F(EngineTest, AnInactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    {
        Engine::BuildBatch batch(engine);
        parent = &engine.CreateGameObject("Parent");
        // Switched off before any component is added. The child is not switched off itself and
        // sleeps just because its parent does.
        parent->SetActive(false);
        parent->AddComponent<Recorder>(trace);
        child = &engine.CreateGameObject("Child", &parent->transform());
        child->AddComponent<Recorder>(trace);
    }
    Step(3);
    EXPECT_THAT(trace, IsEmpty());
    // A plain search passes over inactive objects. With true it includes them, and the parent's
    // recorder is found ahead of the child's.
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), parent->GetComponent<Recorder>());

    // Outside a build, activation wakes the whole subtree inside the call, parent first. Start
    // still waits for the next frame.
    parent->SetActive(true);
    EXPECT_THAT(Take(trace),
                ElementsAre("Parent.Awake", "Parent.OnEnable", "Child.Awake", "Child.OnEnable"));
    Step();
    EXPECT_THAT(Take(trace), ElementsAre("Parent.Start", "Child.Start", "Parent.FixedUpdate",
                                         "Child.FixedUpdate", "Parent.Update", "Child.Update",
                                         "Parent.LateUpdate", "Child.LateUpdate"));
}

TEST_F(EngineTest, ADisabledComponentAwakesButStartsOnlyOnceEnabled) {
    GameObject& object = engine.CreateGameObject("Object");
    {
        // The batch is needed here. Outside one, AddComponent on an active object would run Awake
        // and OnEnable before SetEnabled(false) could take effect.
        Engine::BuildBatch batch(engine);
        object.AddComponent<Recorder>(trace).SetEnabled(false);
    }
    Step();
    // Awake depends on the object being active, not on the component's flag. OnEnable, Start and
    // the frame hooks need both.
    EXPECT_THAT(Take(trace), ElementsAre("Object.Awake"));

    object.GetComponent<Recorder>()->SetEnabled(true);
    Step();
    EXPECT_THAT(Take(trace), ElementsAre("Object.OnEnable", "Object.Start", "Object.FixedUpdate",
                                         "Object.Update", "Object.LateUpdate"));

    // Turning the flag off and on between frames still runs both hooks, one for each change,
    // though no frame ever saw the component disabled.
    object.GetComponent<Recorder>()->SetEnabled(false);
    object.GetComponent<Recorder>()->SetEnabled(true);
    Step();
    EXPECT_THAT(Take(trace),
                ElementsAre("Object.OnDisable", "Object.OnEnable", "Object.FixedUpdate",
                            "Object.Update", "Object.LateUpdate"))
        << "Start runs once in a component's life";
}

// A recorder on Child under Parent, and an inactive Shelf to move things under.
struct Stage {
    GameObject& parent;
    GameObject& child;
    Recorder& recorder;
    GameObject& shelf;
};

TEST_F(EngineTest, EnableAndDisableFollowActivityAndTheEnabledFlag) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and reach the objects through
        // the Stage they are given. This lets one table run against objects made afresh for each
        // case.
        void (*act)(Stage&);
        // What runs inside act itself. The trace is taken before the next frame, so a hook that
        // was put off until then would fail the case.
        std::vector<std::string> hooks;
        bool updates;  // in the frame after
    };
    const Case cases[] = {
        {"deactivate", [](Stage& s) { s.child.SetActive(false); }, {"Child.OnDisable"}, false},
        {"deactivate twice",
         [](Stage& s) {
             s.child.SetActive(false);
             s.child.SetActive(false);
         },
         {"Child.OnDisable"},
         false},
        {"deactivate and reactivate",
         [](Stage& s) {
             s.child.SetActive(false);
             s.child.SetActive(true);
         },
         {"Child.OnDisable", "Child.OnEnable"},
         true},
        {"deactivate the parent",
         [](Stage& s) { s.parent.SetActive(false); },
         {"Child.OnDisable"},
         false},
        {"deactivate under an inactive parent, reactivate the parent",
         [](Stage& s) {
             // The first call makes the child inactive and runs OnDisable. The second changes just
             // the child's own flag, without a hook, and the third finds that flag off, so the
             // child stays inactive.
             s.parent.SetActive(false);
             s.child.SetActive(false);
             s.parent.SetActive(true);
         },
         {"Child.OnDisable"},
         false},
        {"disable", [](Stage& s) { s.recorder.SetEnabled(false); }, {"Child.OnDisable"}, false},
        {"disable and enable",
         [](Stage& s) {
             s.recorder.SetEnabled(false);
             s.recorder.SetEnabled(true);
         },
         {"Child.OnDisable", "Child.OnEnable"},
         true},
        {"disable while inactive, then activate",
         [](Stage& s) {
             // OnDisable has already run when the component is disabled, so it must not run twice.
             // The later activation finds the component's flag off and runs nothing.
             s.child.SetActive(false);
             s.recorder.SetEnabled(false);
             s.child.SetActive(true);
         },
         {"Child.OnDisable"},
         false},
        {"enable while inactive, then activate",
         [](Stage& s) {
             // Four changes, two hooks: the component stops at the first and runs again only at
             // the last, when both its flag and its object are on. Enabling it while the object is
             // inactive runs nothing yet.
             s.recorder.SetEnabled(false);
             s.child.SetActive(false);
             s.recorder.SetEnabled(true);
             s.child.SetActive(true);
         },
         {"Child.OnDisable", "Child.OnEnable"},
         true},
        {"move under an inactive object",
         [](Stage& s) { s.child.transform().SetParent(&s.shelf.transform()); },
         {"Child.OnDisable"},
         false},
        {"move under an inactive object and back",
         [](Stage& s) {
             s.child.transform().SetParent(&s.shelf.transform());
             s.child.transform().SetParent(&s.parent.transform());
         },
         {"Child.OnDisable", "Child.OnEnable"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& parent = engine.CreateGameObject("Parent");
        GameObject& child = engine.CreateGameObject("Child", &parent.transform());
        GameObject& shelf = engine.CreateGameObject("Shelf");
        shelf.SetActive(false);
        Stage stage{parent, child, child.AddComponent<Recorder>(trace), shelf};
        // One frame gets the component woken, enabled and started first, so what act causes is not
        // mixed up with the lines of a new component.
        Step();
        trace.clear();

        c.act(stage);
        EXPECT_EQ(Take(trace), c.hooks);
        Step();
        EXPECT_EQ(Contains(Take(trace), "Child.Update"), c.updates);

        // Both must go, since some cases leave the child under the shelf and others under the
        // parent. The clear after them drops the destroy hooks, which carry the same names as the
        // next case's.
        engine.Destroy(parent);
        engine.Destroy(shelf);
        trace.clear();
    }
}

TEST_F(EngineTest, AnOldObjectActivatedDuringABuildWakesWithTheBuild) {
    GameObject& panel = engine.CreateGameObject("Panel");
    panel.SetActive(false);
    panel.AddComponent<Recorder>(trace);
    engine.CreateGameObject("Item", &panel.transform()).AddComponent<Recorder>(trace);
    {
        Engine::BuildBatch batch(engine);
        engine.CreateGameObject("New").AddComponent<Recorder>(trace);
        // Panel joins the queue of things to wake now, after New, although it was made earlier.
        // Waking follows the order in which objects became due, not their age, and Item follows
        // its parent.
        panel.SetActive(true);
        EXPECT_THAT(trace, IsEmpty());
    }
    EXPECT_THAT(Take(trace), ElementsAre("New.Awake", "New.OnEnable", "Panel.Awake",
                                         "Panel.OnEnable", "Item.Awake", "Item.OnEnable"));
}

TEST_F(EngineTest, AnObjectMadeUnderAnInactiveParentWakesWhenMovedOut) {
    GameObject& shelf = engine.CreateGameObject("Shelf");
    shelf.SetActive(false);
    GameObject& item = engine.CreateGameObject("Item", &shelf.transform());
    item.AddComponent<Recorder>(trace);
    EXPECT_THAT(trace, IsEmpty());

    // Moving to the root takes away the only inactive object above Item. No build is open, so it
    // wakes inside SetParent.
    item.transform().SetParent(nullptr);
    EXPECT_THAT(Take(trace), ElementsAre("Item.Awake", "Item.OnEnable"));
    Step();
    EXPECT_TRUE(Contains(trace, "Item.Start"));
    EXPECT_TRUE(Contains(trace, "Item.Update"));
}

// activeInHierarchy is kept, not walked up each time: every change above must reach it.
TEST_F(EngineTest, ActivityInTheHierarchyFollowsEveryChangeAbove) {
    GameObject& root = engine.CreateGameObject("Root");
    GameObject& middle = engine.CreateGameObject("Middle", &root.transform());
    GameObject& leaf = engine.CreateGameObject("Leaf", &middle.transform());
    GameObject& shelf = engine.CreateGameObject("Shelf");
    shelf.SetActive(false);
    // Checks the derived state of all three objects after each change, including those the change
    // should leave alone. Each call names the change just made, so a failure says which one was
    // missed.
    const auto expect = [&](const char* after, bool rootOn, bool middleOn, bool leafOn) {
        SCOPED_TRACE(after);
        EXPECT_EQ(root.activeInHierarchy(), rootOn);
        EXPECT_EQ(middle.activeInHierarchy(), middleOn);
        EXPECT_EQ(leaf.activeInHierarchy(), leafOn);
    };
    expect("made", true, true, true);
    root.SetActive(false);
    expect("the root off", false, false, false);
    // Turned off while already inactive through the root, so nothing visible changes yet. The
    // root's return must then stop at the leaf and leave it off.
    leaf.SetActive(false);
    root.SetActive(true);
    expect("the leaf off, the root on again", true, true, false);
    leaf.SetActive(true);
    middle.transform().SetParent(&shelf.transform());
    expect("the middle put under an inactive object", true, false, false);
    shelf.SetActive(true);
    expect("that object on", true, true, true);
    // The leaf goes to the active root before the shelf goes off, so switching the shelf off must
    // reach middle and no longer reach leaf.
    leaf.transform().SetParent(&root.transform());
    shelf.SetActive(false);
    expect("the leaf moved out first", true, false, true);

    // A clone takes each object's own flag and works out the tree's from its new parent.
    GameObject& clone = engine.Instantiate(middle, &root.transform());
    // Middle is inactive at this point, though only because of the shelf; its own flag is on.
    // Copying the derived state instead of that flag would make this clone inactive under an
    // active root.
    EXPECT_TRUE(clone.activeInHierarchy());
    GameObject& sleeping = engine.CreateGameObject("Sleeping");
    sleeping.SetActive(false);
    engine.CreateGameObject("Under", &sleeping.transform());
    GameObject& sleepingClone = engine.Instantiate(sleeping, &root.transform());
    EXPECT_FALSE(sleepingClone.activeInHierarchy());
    EXPECT_FALSE(sleepingClone.transform().GetChild(0)->gameObject().activeInHierarchy());
}

// ---- destroying ----

TEST_F(EngineTest, DestroyReadsAbsentAtOnceAndRunsTheHooksAtTheEndOfTheFrame) {
    // Killer is made first, so its Update comes before those of Doomed and Child. That is why the
    // frame's trace shows their FixedUpdate but not their Update or LateUpdate.
    CallInUpdate& killer = engine.CreateGameObject("Killer").AddComponent<CallInUpdate>();
    GameObject& doomed = engine.CreateGameObject("Doomed");
    Recorder& doomedRecorder = doomed.AddComponent<Recorder>(trace);
    GameObject& child = engine.CreateGameObject("Child", &doomed.transform());
    child.AddComponent<Recorder>(trace);
    engine.CreateGameObject("Bystander").AddComponent<Recorder>(trace);
    Step();
    trace.clear();

    const Ref<GameObject> doomedRef = &doomed;
    const Ref<GameObject> childRef = &child;
    const Ref<Recorder> recorderRef = &doomedRecorder;
    // The count is compared across the frame: Doomed and Child make up the difference of 2, and
    // the bystander and Killer remain.
    const size_t objectsBefore = engine.ObjectCount();
    killer.call = [&] {
        engine.Destroy(doomed);
        EXPECT_FALSE(doomedRef);
        EXPECT_FALSE(childRef) << "children go with their parent";
        EXPECT_FALSE(recorderRef);
        EXPECT_EQ(engine.Find("Child"), nullptr);
        EXPECT_THAT(trace,
                    ElementsAre("Doomed.FixedUpdate", "Child.FixedUpdate", "Bystander.FixedUpdate"))
            << "no hook runs during the call";
    };
    Step();
    // The destroy hooks come after the last LateUpdate of the frame. They go parent before child,
    // and each object gets OnDisable and OnDestroy together.
    EXPECT_THAT(Take(trace),
                ElementsAre("Doomed.FixedUpdate", "Child.FixedUpdate", "Bystander.FixedUpdate",
                            "Bystander.Update", "Bystander.LateUpdate", "Doomed.OnDisable",
                            "Doomed.OnDestroy", "Child.OnDisable", "Child.OnDestroy"));
    EXPECT_EQ(engine.ObjectCount(), objectsBefore - 2);
    Step();
    EXPECT_THAT(Take(trace),
                ElementsAre("Bystander.FixedUpdate", "Bystander.Update", "Bystander.LateUpdate"));
}

TEST_F(EngineTest, DestroyImmediateLeavesTheParentInTheSameCall) {
    struct Case {
        bool immediate;
        // With Destroy the parent still counts both children, 2, until the frame ends. With
        // DestroyImmediate it is down to 1 before the call returns.
        int childCountAfterCall;
        std::vector<std::string> hooksDuringCall;
    };
    const Case cases[] = {
        {false, 2, {}},
        {true, 1, {"First.OnDisable", "First.OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.immediate ? "DestroyImmediate" : "Destroy");
        CallInUpdate& doer = engine.CreateGameObject("Doer").AddComponent<CallInUpdate>();
        GameObject& parent = engine.CreateGameObject("Parent");
        GameObject& first = engine.CreateGameObject("First", &parent.transform());
        first.AddComponent<Recorder>(trace);
        GameObject& second = engine.CreateGameObject("Second", &parent.transform());
        Step();
        trace.clear();

        const Ref<GameObject> firstRef = &first;
        doer.call = [&] {
            // First has had its FixedUpdate in this frame already. Clearing here leaves just what
            // the destroy call itself adds.
            trace.clear();
            if (c.immediate) {
                engine.DestroyImmediate(first);
            } else {
                engine.Destroy(first);
            }
            EXPECT_FALSE(firstRef);
            EXPECT_EQ(parent.transform().childCount(), c.childCountAfterCall);
            EXPECT_EQ(trace, c.hooksDuringCall);
            // The last child is Second either way: index 1 while First is still listed, index 0
            // once it has left.
            EXPECT_EQ(parent.transform().GetChild(c.childCountAfterCall - 1), &second.transform());
        };
        Step();
        EXPECT_EQ(parent.transform().childCount(), 1);
        EXPECT_EQ(parent.transform().GetChild(0), &second.transform());
        // The same two lines for both calls, since the trace was not cleared after the action.
        // This also shows that DestroyImmediate's hooks do not run again at the end of the frame.
        EXPECT_THAT(Take(trace), ElementsAre("First.OnDisable", "First.OnDestroy"));

        engine.Destroy(parent);
        engine.Destroy(doer.gameObject());
    }
}

TEST_F(EngineTest, DestroyBetweenFramesFinishesAtOnce) {
    GameObject& parent = engine.CreateGameObject("Parent");
    parent.AddComponent<Recorder>(trace);
    GameObject& child = engine.CreateGameObject("Child", &parent.transform());
    child.AddComponent<Recorder>(trace);
    trace.clear();
    const size_t before = engine.ObjectCount();

    // The child is destroyed on its own first, so its hooks come ahead of the parent's, the
    // reverse of destroying both through the parent. Plain Destroy also completes within the call
    // here, as no frame is running.
    engine.DestroyImmediate(child);
    EXPECT_EQ(parent.transform().childCount(), 0);
    engine.Destroy(parent);
    EXPECT_THAT(Take(trace), ElementsAre("Child.OnDisable", "Child.OnDestroy", "Parent.OnDisable",
                                         "Parent.OnDestroy"));
    EXPECT_EQ(engine.ObjectCount(), before - 2);
}

TEST_F(EngineTest, AnOnDestroyThatDestroysMoreIsSafeOutsideAFrame) {
    // The second object's hooks run while the first is still being taken apart.
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        GameObject& other = engine.CreateGameObject("Other");
        other.AddComponent<Recorder>(trace);
        GameObject& first = engine.CreateGameObject("First");
        // Added before the Recorder, and it asks for a second destruction from inside the first.
        // The expected order still has First.OnDestroy ahead of both of Other's hooks, and both
        // objects are gone when the outer call returns.
        first.AddComponent<Farewell>([&] { engine.Destroy(other); });
        first.AddComponent<Recorder>(trace);
        trace.clear();
        const size_t before = engine.ObjectCount();

        if (immediate) {
            engine.DestroyImmediate(first);
        } else {
            engine.Destroy(first);
        }
        EXPECT_THAT(Take(trace), ElementsAre("First.OnDisable", "First.OnDestroy",
                                             "Other.OnDisable", "Other.OnDestroy"));
        EXPECT_EQ(engine.ObjectCount(), before - 2);
    }
}

TEST_F(EngineTest, AnObjectDestroyedInItsOwnAwakeIsNeverEnabled) {
    for (const bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame ? "in a frame" : "between frames");
        // Run once from an Update and once between frames. The destruction finishes at different
        // moments in the two, yet the trace must come out the same.
        auto make = [&] {
            GameObject& object = engine.CreateGameObject("Duplicate");
            object.AddComponent<Recorder>(trace);
            object.AddComponent<SelfDestroyer>(trace);
        };
        if (inFrame) {
            CallInUpdate& doer = engine.CreateGameObject("Doer").AddComponent<CallInUpdate>();
            Step();
            doer.call = make;
            Step();
        } else {
            make();
            Step();
        }
        // The Recorder gives the first Awake and the OnEnable, SelfDestroyer the second Awake.
        // There is one OnDisable, for the Recorder, because SelfDestroyer was never enabled, but
        // two of OnDestroy because both components woke.
        EXPECT_THAT(Take(trace), ElementsAre("Duplicate.Awake", "Duplicate.OnEnable",
                                             "Duplicate.Awake", "Duplicate.OnDisable",
                                             "Duplicate.OnDestroy", "Duplicate.OnDestroy"));
        EXPECT_EQ(engine.Find("Duplicate"), nullptr);
    }
}

TEST_F(EngineTest, ADestroyedComponentStopsAtOnceAndLeavesItsObjectRunning) {
    CallInUpdate& doer = engine.CreateGameObject("Doer").AddComponent<CallInUpdate>();
    GameObject& object = engine.CreateGameObject("Object");
    Recorder& doomed = object.AddComponent<Recorder>(trace);
    Greeter& kept = object.AddComponent<Greeter>();
    Step();
    trace.clear();

    const Ref<Recorder> doomedRef = &doomed;
    doer.call = [&] {
        engine.Destroy(doomed);
        engine.Destroy(object.transform());  // a transform goes only with its object
        EXPECT_FALSE(doomedRef);
        EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
        EXPECT_TRUE(object.transform().IsAlive());
    };
    Step();
    // Doer was made first, so its action runs after Object's FixedUpdate and before its Update.
    // Nothing of the recorder's runs after that except the two closing hooks at the end of the
    // frame.
    EXPECT_THAT(Take(trace),
                ElementsAre("Object.FixedUpdate", "Object.OnDisable", "Object.OnDestroy"));
    // The two left are the transform and the Greeter. The attempt to destroy the transform did
    // nothing.
    EXPECT_EQ(object.ComponentCount(), 2u);
    EXPECT_EQ(object.GetComponent<Greeter>(), &kept);
}

// Within a frame a destroyed object's memory lives on, so a stale reference can still reach it.
#ifdef NDEBUG
TEST_F(EngineTest, AComponentAddedToADestroyedObjectReadsDestroyedAndNeverWakes) {
    CallInUpdate& doer = engine.CreateGameObject("Doer").AddComponent<CallInUpdate>();
    GameObject& doomed = engine.CreateGameObject("Doomed");
    Step();
    doer.call = [&] {
        engine.Destroy(doomed);
        // With asserts compiled out the call still returns a component, but one that reads as
        // absent through a Ref from the start.
        const Ref<Recorder> late = &doomed.AddComponent<Recorder>(trace);
        EXPECT_FALSE(late);
    };
    // The first frame runs the action. The second gives the new component a chance to start or
    // update, which it must not take.
    Step(2);
    EXPECT_TRUE(trace.empty());
}
#else
TEST_F(EngineTest, AddingAComponentToADestroyedObjectStopsADebugBuild) {
    CallInUpdate& doer = engine.CreateGameObject("Doer").AddComponent<CallInUpdate>();
    GameObject& doomed = engine.CreateGameObject("Doomed");
    Step();
    doer.call = [&] {
        engine.Destroy(doomed);
        doomed.AddComponent<Recorder>(trace);
    };
    // The statement runs in a child process, so this test's own engine does not take part in the
    // crash. The child must die and its error output must contain "IsAlive".
    EXPECT_DEATH(Step(), "IsAlive");
}
#endif

TEST_F(EngineTest, AnObjectThatNeverWokeGetsNoDestroyHooks) {
    GameObject& sleeper = engine.CreateGameObject("Sleeper");
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>(trace);
    Step();
    // OnDestroy answers Awake: a component that did not wake has nothing to undo, so it goes
    // without any hook.
    engine.Destroy(sleeper);
    Step();
    EXPECT_THAT(trace, IsEmpty());
}

// ---- cloning ----

class InstantiateTest : public EngineTest {
protected:
    // Enemy { Holder } -> Gun { Holder } -> Muzzle, plus a scene object Outside and a
    // destroyed object, all referred to from the template.
    void SetUp() override {
        outside = &engine.CreateGameObject("Outside");
        // Alive just long enough for gunHolder to refer to its transform. It is destroyed at the
        // end of the setup, outside a frame, so every test starts with that ref already absent.
        GameObject& gone = engine.CreateGameObject("Gone");
        enemy = &engine.CreateTemplate("Enemy");
        enemy->tag = "Enemy";
        enemy->layer = 9;
        gun = &engine.CreateGameObject("Gun", &enemy->transform());
        gun->transform().localPosition = {0.f, 1.f, 2.f};
        gun->transform().localScale = glm::vec3(3.f);
        muzzle = &engine.CreateGameObject("Muzzle", &gun->transform());
        muzzle->SetActive(false);

        // Added before the root's Holder because that one refers to it. Together they give refs
        // both down the tree, from root to child, and up it, from child to root.
        Holder& gunHolder = gun->AddComponent<Holder>();
        gunHolder.value = 8;
        gunHolder.object = enemy;
        gunHolder.transformRef = &gone.transform();
        Holder& enemyHolder = enemy->AddComponent<Holder>();
        enemyHolder.value = 7;
        enemyHolder.object = gun;
        enemyHolder.transformRef = &muzzle->transform();
        enemyHolder.holder = &gunHolder;
        engine.Destroy(gone);
    }

    GameObject* outside = nullptr;
    GameObject* enemy = nullptr;
    GameObject* gun = nullptr;
    GameObject* muzzle = nullptr;
};

TEST_F(InstantiateTest, CopiesTheWholeTree) {
    GameObject& clone = engine.Instantiate(*enemy);
    // Just the root of the clone gets the suffix. Gun and Muzzle keep their names, as checked
    // below.
    EXPECT_EQ(clone.name, "Enemy(Clone)");
    EXPECT_EQ(clone.tag, "Enemy");
    EXPECT_EQ(clone.layer, 9);
    EXPECT_FALSE(clone.isTemplate());
    EXPECT_EQ(clone.transform().parent(), nullptr);
    // An assert rather than an expectation, because the next step takes child 0 and cannot go on
    // without it.
    ASSERT_EQ(clone.transform().childCount(), 1);

    GameObject& cloneGun = clone.transform().GetChild(0)->gameObject();
    EXPECT_NE(&cloneGun, gun);
    EXPECT_EQ(cloneGun.name, "Gun");
    EXPECT_EQ(cloneGun.transform().localPosition, glm::vec3(0.f, 1.f, 2.f));
    EXPECT_EQ(cloneGun.transform().localScale, glm::vec3(3.f));
    EXPECT_FALSE(cloneGun.isTemplate());
    ASSERT_EQ(cloneGun.transform().childCount(), 1);

    GameObject& cloneMuzzle = cloneGun.transform().GetChild(0)->gameObject();
    EXPECT_EQ(cloneMuzzle.name, "Muzzle");
    // The muzzle's own flag is copied as it was, so a part switched off in the template is off in
    // each clone.
    EXPECT_FALSE(cloneMuzzle.activeSelf());
    EXPECT_EQ(cloneMuzzle.ComponentCount(), 1u) << "just its transform";

    ASSERT_NE(clone.GetComponent<Holder>(), nullptr);
    EXPECT_EQ(clone.GetComponent<Holder>()->value, 7);
    EXPECT_EQ(cloneGun.GetComponent<Holder>()->value, 8);
    EXPECT_EQ(enemy->transform().childCount(), 1) << "the template keeps its own tree";
    EXPECT_EQ(enemy->name, "Enemy");
}

TEST_F(InstantiateTest, RefsIntoTheTreePointAtTheCloneAndOthersStay) {
    Holder& outsider = outside->AddComponent<Holder>();
    // Gives the gun a ref that leaves the tree. Re-pointing must tell it apart from refs to
    // objects that were copied, and leave it as it is.
    gun->GetComponent<Holder>()->holder = &outsider;

    GameObject& clone = engine.Instantiate(*enemy);
    GameObject& cloneGun = clone.transform().GetChild(0)->gameObject();
    GameObject& cloneMuzzle = cloneGun.transform().GetChild(0)->gameObject();
    const Holder& enemyHolder = *clone.GetComponent<Holder>();
    const Holder& gunHolder = *cloneGun.GetComponent<Holder>();

    // The expected targets are the clone's own parts, found by walking its tree. Refs copied as
    // they stand would point into the template instead.
    EXPECT_EQ(enemyHolder.object, &cloneGun);
    EXPECT_EQ(enemyHolder.transformRef, &cloneMuzzle.transform());
    EXPECT_EQ(enemyHolder.holder, &gunHolder);
    EXPECT_EQ(gunHolder.object, &clone) << "a child's ref to the root";
    EXPECT_EQ(gunHolder.holder, &outsider) << "refs out of the tree are kept";
    EXPECT_FALSE(gunHolder.transformRef) << "a ref to a destroyed object stays absent";

    const Holder& templateHolder = *enemy->GetComponent<Holder>();
    EXPECT_EQ(templateHolder.object, gun) << "the template's own refs are untouched";
    EXPECT_EQ(templateHolder.holder, gun->GetComponent<Holder>());
}

TEST_F(EngineTest, ACloneOfATemplateWakesAndTheTemplateNever) {
    GameObject& prefab = engine.CreateTemplate("Coin");
    prefab.AddComponent<Recorder>(trace);
    engine.CreateGameObject("Shine", &prefab.transform()).AddComponent<Recorder>(trace);
    Step(2);
    EXPECT_THAT(trace, IsEmpty());
    // Even a search that includes inactive objects passes over templates, and so does Find by
    // name. Otherwise game code could pick up a template as if it were in the scene.
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_EQ(engine.Find("Coin"), nullptr);

    GameObject& clone = engine.Instantiate(prefab);
    EXPECT_THAT(Take(trace), ElementsAre("Coin(Clone).Awake", "Coin(Clone).OnEnable", "Shine.Awake",
                                         "Shine.OnEnable"));
    EXPECT_EQ(engine.Find("Coin(Clone)"), &clone);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), clone.GetComponent<Recorder>());
    Step();
    EXPECT_THAT(Take(trace),
                ElementsAre("Coin(Clone).Start", "Shine.Start", "Coin(Clone).FixedUpdate",
                            "Shine.FixedUpdate", "Coin(Clone).Update", "Shine.Update",
                            "Coin(Clone).LateUpdate", "Shine.LateUpdate"));
}

TEST_F(EngineTest, AnObjectsCloneStartsItsOwnLife) {
    GameObject& original = engine.CreateGameObject("Original");
    original.AddComponent<Recorder>(trace);
    Step();
    trace.clear();

    // The original has already started. Its clone must not inherit that state, so it wakes here
    // and gets its own Start in the next frame.
    engine.Instantiate(original);
    EXPECT_THAT(Take(trace), ElementsAre("Original(Clone).Awake", "Original(Clone).OnEnable"));
    Step();
    EXPECT_THAT(Take(trace), ElementsAre("Original(Clone).Start", "Original.FixedUpdate",
                                         "Original(Clone).FixedUpdate", "Original.Update",
                                         "Original(Clone).Update", "Original.LateUpdate",
                                         "Original(Clone).LateUpdate"));
}

TEST_F(EngineTest, AwakeInACloneFindsObjectsOfTheSameClone) {
    GameObject& prefab = engine.CreateTemplate("Pair");
    prefab.AddComponent<Seeker>();
    engine.CreateGameObject("Partner", &prefab.transform()).AddComponent<Target>();

    GameObject& clone = engine.Instantiate(prefab);
    // Seeker sits on the root and wakes before Partner, so the whole clone must be built before
    // its first Awake. The template's own Target would be the wrong answer and must not be found.
    EXPECT_EQ(clone.GetComponent<Seeker>()->found,
              clone.transform().GetChild(0)->gameObject().GetComponent<Target>());
}

TEST_F(InstantiateTest, ACloneMadeUnderATemplateStaysAsleep) {
    enemy->AddComponent<Recorder>(trace);
    gun->AddComponent<Recorder>(trace);
    GameObject& wave = engine.CreateTemplate("Wave");

    // The parent decides: under a template the new objects are templates too, all the way down, so
    // they do not wake and cannot be found.
    GameObject& clone = engine.Instantiate(*enemy, &wave.transform());
    Step();
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_TRUE(clone.isTemplate());
    EXPECT_TRUE(clone.transform().GetChild(0)->gameObject().isTemplate());
    EXPECT_EQ(engine.FindObjectOfType<Holder>(true), nullptr);

    // The inner object is named "Enemy(Clone)" from the first copy and gets no second suffix,
    // since it is not the root of this one.
    engine.Instantiate(wave);
    EXPECT_THAT(Take(trace), ElementsAre("Enemy(Clone).Awake", "Enemy(Clone).OnEnable", "Gun.Awake",
                                         "Gun.OnEnable"))
        << "a clone of the holding template wakes the lot";
}

TEST_F(EngineTest, InstantiateAtAPoseSetsTheWorldPoseBeforeAwake) {
    GameObject& prefab = engine.CreateTemplate("Probe");
    // A position of its own that the given pose must replace rather than add to.
    prefab.transform().localPosition = {5.f, 5.f, 5.f};
    prefab.AddComponent<Seeker>();
    GameObject& parent = engine.CreateGameObject("Parent");
    parent.transform().localPosition = {0.f, 0.f, 10.f};
    parent.transform().localRotation = QuatFromEuler({0.f, 90.f, 0.f});
    parent.transform().localScale = glm::vec3(2.f);

    const glm::vec3 position{1.f, 2.f, 3.f};
    const glm::quat rotation = QuatFromEuler({0.f, 45.f, 0.f});
    // The given pose is in world space. Under the parent, the offset from (0, 0, 10) to (1, 2, 3)
    // is (1, 2, -7), which has to be turned back and halved to become a local position. The cast
    // gives both entries one type, which the list needs.
    for (Transform* under : {static_cast<Transform*>(nullptr), &parent.transform()}) {
        SCOPED_TRACE(under == nullptr ? "at the root" : "under a turned, scaled parent");
        GameObject& clone = engine.Instantiate(prefab, position, rotation, under);
        EXPECT_EQ(clone.transform().parent(), under);
        const glm::vec3 placed = clone.transform().position();
        EXPECT_NEAR(glm::distance(placed, position), 0.f, 1e-5f);
        // A quaternion and its negative describe the same rotation, so the dot product of equal
        // rotations may be 1 or -1. The absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(clone.transform().rotation(), rotation)), 1.f, 1e-5f);
        // Read by Seeker during Awake, so it would hold the template's position if the pose were
        // set after waking.
        EXPECT_NEAR(glm::distance(clone.GetComponent<Seeker>()->positionInAwake, position), 0.f,
                    1e-5f);
    }
}

// ---- scenes ----

Trace* sceneTrace = nullptr;

// The build list takes plain functions that are given nothing but the engine, so the test's trace
// reaches them through sceneTrace. It must be set before a load runs either of them.
void BuildFirst(Engine& engine) {
    engine.CreateGameObject("First").AddComponent<Recorder>(*sceneTrace);
}

void BuildSecond(Engine& engine) {
    engine.CreateGameObject("Second").AddComponent<Recorder>(*sceneTrace);
}

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        // Points the builders at this test's own trace before the list is handed over. TearDown
        // clears it again, as the trace goes away with the fixture.
        sceneTrace = &trace;
        engine.SetBuildList({{"First", &BuildFirst}, {"Second", &BuildSecond}});
    }
    void TearDown() override { sceneTrace = nullptr; }
};

TEST_F(SceneTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    GameObject& keeper = engine.CreateGameObject("Keeper");
    GameObject& kept = engine.CreateGameObject("KeptChild", &keeper.transform());
    engine.DontDestroyOnLoad(kept);  // keeps the whole tree it belongs to
    CallInUpdate& doer = keeper.AddComponent<CallInUpdate>();
    const Ref<GameObject> loose = &engine.CreateGameObject("Loose");

    engine.LoadScene(0);
    EXPECT_FALSE(loose) << "a load outside a frame happens at once";
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_THAT(Take(trace), ElementsAre("First.Awake", "First.OnEnable"));
    Step();
    trace.clear();

    const Ref<GameObject> first = engine.Find("First");
    doer.call = [&] {
        // Called inside a frame, so this is just a request: the old scene's object is still alive
        // and the active index still 0 when it returns.
        engine.LoadScene(1);
        EXPECT_TRUE(first);
        EXPECT_EQ(engine.activeSceneIndex(), 0);
    };
    Step();
    // First finishes its frame, then gets its destroy hooks, and only then is Second built and
    // woken. The two scenes' objects do not wake side by side.
    EXPECT_THAT(Take(trace), ElementsAre("First.FixedUpdate", "First.Update", "First.LateUpdate",
                                         "First.OnDisable", "First.OnDestroy", "Second.Awake",
                                         "Second.OnEnable"));
    EXPECT_FALSE(first);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(engine.Find("Keeper"), &keeper);
    EXPECT_EQ(engine.Find("KeptChild"), &kept);
    Step();
    EXPECT_THAT(Take(trace), ElementsAre("Second.Start", "Second.FixedUpdate", "Second.Update",
                                         "Second.LateUpdate"));

    const std::vector<nlohmann::json> scenes = engine.log.OfType("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["index"], 0);
    EXPECT_EQ(scenes[0]["frame"], 0);
    EXPECT_EQ(scenes[1]["index"], 1);
    // The first load came before any frame, hence 0. Two frames were then stepped, and the second
    // load was carried out at the end of the second one.
    EXPECT_EQ(scenes[1]["frame"], 2);
}

TEST_F(SceneTest, ReloadingBuildsTheSceneAfresh) {
    engine.LoadScene(1);
    Step();
    // A Ref tells the old object from its successor of the same name: after the reload it reads
    // absent while Find returns the new one.
    const Ref<GameObject> before = engine.Find("Second");
    engine.ReloadActiveScene();
    EXPECT_FALSE(before);
    ASSERT_NE(engine.Find("Second"), nullptr);
    EXPECT_EQ(engine.log.OfType("scene").size(), 2u);
}

TEST_F(SceneTest, ABadBuildIndexLogsOneLineAndChangesNothing) {
    engine.LoadScene(0);
    Step();
    // Two scenes are listed, so 0 and 1 are valid. The tests take one index below the range, the
    // first one past it, and one far outside.
    for (const int index : {-1, 2, 1000}) {
        SCOPED_TRACE(index);
        const std::vector<std::string> logBefore = LogTexts();
        const Ref<GameObject> first = engine.Find("First");
        trace.clear();

        engine.LoadScene(index);
        // The refusal is logged once in all, so this frame must neither repeat the line nor carry
        // out a load that was put off.
        Step();
        const std::vector<std::string> logAfter = LogTexts();
        ASSERT_EQ(logAfter.size(), logBefore.size() + 1);
        EXPECT_NE(logAfter.back().find(std::to_string(index)), std::string::npos)
            << logAfter.back();
        EXPECT_TRUE(first);
        EXPECT_EQ(engine.activeSceneIndex(), 0);
        // The one record is from the valid load at the top, so a refused load leaves no scene
        // record.
        EXPECT_EQ(engine.log.OfType("scene").size(), 1u);
        EXPECT_FALSE(Contains(trace, "First.OnDestroy"));
    }
}

// ---- methods by name ----

TEST_F(EngineTest, CallMethodRunsAListedMethodAndLogsAnUnknownOne) {
    Greeter& greeter = engine.CreateGameObject("Host").AddComponent<Greeter>();
    EXPECT_TRUE(greeter.CallMethod("Wave"));
    EXPECT_EQ(greeter.waves, 1);

    // Near misses: wrong case, a name cut short, a longer name and an empty one. Only an exact
    // match may run the method, and waves staying at 1 below shows that none of these did.
    for (const char* unknown : {"wave", "Wav", "Waves", ""}) {
        SCOPED_TRACE(unknown);
        const size_t linesBefore = LogTexts().size();
        EXPECT_FALSE(greeter.CallMethod(unknown));
        const std::vector<std::string> texts = LogTexts();
        ASSERT_EQ(texts.size(), linesBefore + 1);
        // The line names the object as well as the method, for example "Host.Wav". For the empty
        // name, "Host." is enough.
        EXPECT_NE(texts.back().find("Host." + std::string(unknown)), std::string::npos)
            << texts.back();
    }
    EXPECT_EQ(greeter.waves, 1);
    // Target lists no methods, so a name that works on a Greeter is unknown here and the call
    // returns false.
    EXPECT_FALSE(engine.CreateGameObject("Plain").AddComponent<Target>().CallMethod("Wave"));
}

}  // namespace
}  // namespace sw
