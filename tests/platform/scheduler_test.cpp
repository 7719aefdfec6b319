/*
 * Checks when delayed calls and coroutine routines run, in what order, and what ends them early. A
 * test makes recorders through Stage, schedules work on them and steps the engine by whole frames;
 * each call or routine step then notes its name and frame in one shared list, which is compared
 * with exact frame numbers. Work done before the first step is noted as frame 0. A second shared
 * value counts routine bodies torn down, which shows that a stopped routine is gone and not just
 * waiting. Recorders must come from MakeRecorder, since it sets the pointers to both.
 */
#include "platform/scheduler.hpp"

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/routine.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

using support::kFrame;

// The defaulted equality lets whole lists be compared at once, which checks names, frames, order
// and the number of entries together.
struct Fired {
    std::string what;
    int64_t frame;
    bool operator==(const Fired&) const = default;
};

// GoogleTest uses this operator to print entries when a comparison fails. It must stay in the
// namespace of Fired to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Fired& fired) {
    return out << fired.what << "@" << fired.frame;
}

// Notes each call and routine step with the frame it ran in.
class Recorder final : public ComponentOf<Recorder> {
public:
    std::vector<Fired>* fired = nullptr;
    int scheduleInUpdateAt = -1;  // the frame whose Update schedules `Ping` after `delay`
    float delay = 0.f;

    void Update() override {
        // Frame numbers here start at 0 and go up, so the default of -1 never matches and a
        // recorder schedules nothing by itself.
        if (engine().time.frameCount == scheduleInUpdateAt) {
            Invoke("Ping", delay);
        }
    }
    void Ping() { Note("Ping"); }
    void Pong() { Note("Pong"); }
    void Pang() { Note("Pang"); }
    void PingUnderANameLongerThanFortySevenCharactersSoFar() { Note("Long"); }
    // Schedules with no delay from inside a call that is itself being run, so the new call is due
    // while the scheduler is still working through the current frame.
    void PingAgainAtOnce() {
        Note("PingAgainAtOnce");
        Invoke("Ping", 0.f);
    }
    // Invoke finds its target by the names listed here, so a new method must be added before a
    // test can schedule it. The array is static because the returned span does not own it and
    // would otherwise point at a dead local.
    std::span<const Method> Methods() const override {
        static const Method methods[] = {
            SW_METHOD(Recorder, Ping), SW_METHOD(Recorder, Pong), SW_METHOD(Recorder, Pang),
            SW_METHOD(Recorder, PingAgainAtOnce),
            SW_METHOD(Recorder, PingUnderANameLongerThanFortySevenCharactersSoFar)};
        return methods;
    }

    void Note(const std::string& what) {
        fired->push_back({gameObject().name + "." + what, engine().time.frameCount});
    }

    // Routines. `finished` counts coroutine frames torn down, whether they ran out or were
    // stopped, so a stopped routine can be seen to be gone rather than merely asleep.
    int* finished = nullptr;
    // Its destructor runs when the coroutine's locals are destroyed, both when the body finishes
    // or throws and when a suspended coroutine is destroyed. Each routine therefore creates one as
    // its first statement.
    struct CountsTeardown {
        int* count;
        ~CountsTeardown() { ++*count; }
    };

    Routine StepsAroundAWait(float seconds) {
        CountsTeardown guard{finished};
        Note("before");
        co_await WaitForSeconds{seconds};
        Note("after");
    }
    // The body contains co_await, so even the early throw happens inside the coroutine and is
    // handled as a routine failure instead of as an ordinary throw from this call.
    Routine ThrowsAfterAFrame(bool atOnce) {
        CountsTeardown guard{finished};
        Note("before");
        if (atOnce) {
            throw std::runtime_error("the fuse blew at once");
        }
        co_await NextFrame{};
        throw std::runtime_error("the fuse blew");
        Note("after");
    }
    // The label is taken by value so that it lives in the coroutine frame. A reference would
    // dangle after the first wait, because callers pass temporaries made from string literals.
    Routine EveryFrame(std::string label) {
        CountsTeardown guard{finished};
        for (;;) {
            Note(label);
            co_await NextFrame{};
        }
    }
    // Waits `frames` times before stopping: started in frame 0 with 3, it resumes in frames 1, 2
    // and 3 and notes "stopping" in frame 3.
    Routine StopsEverythingAfter(int frames, bool restartAfterwards) {
        CountsTeardown guard{finished};
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
        }
        Note("stopping");
        StopAllRoutines();
        if (restartAfterwards) {
            // Started after the stop, so it is not among the routines being stopped and must keep
            // running.
            StartRoutine(EveryFrame("restarted"));
        }
        // The stop lets the current step run on to this wait, and the routine must never come back
        // from it.
        co_await NextFrame{};
        Note("ran after stopping");
    }
    // Makes the stop request during its first step, while the StartRoutine call that launched it
    // is still in progress.
    Routine StopsEverythingAtOnce() {
        CountsTeardown guard{finished};
        StopAllRoutines();
        Note("stopping");
        co_await NextFrame{};
        Note("ran after stopping");
    }
    // Starts routines from its first step and from a later one, more than fit the lists the
    // scheduler reserves, so they move while steps run.
    Routine StartsMany(int count) {
        CountsTeardown guard{finished};
        for (int i = 0; i < count; ++i) {
            StartRoutine(StepsAroundAWait(0.f));
        }
        co_await NextFrame{};
        for (int i = 0; i < count; ++i) {
            StartRoutine(StepsAroundAWait(0.f));
        }
    }
};

// An engine with recorders that note into one shared list.
struct Stage {
    // Wires the recorder to this stage's list and counter. Both pointers start null and are
    // dereferenced without a check, so this has to happen before a call or routine runs.
    Recorder& MakeRecorder(const char* name = "recorder") {
        Recorder& recorder = engine.CreateGameObject(name).AddComponent<Recorder>();
        recorder.fired = &fired;
        recorder.finished = &finished;
        return recorder;
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Frame(kFrame);
        }
    }
    // Takes the full "object.method" text and keeps repeated frames, so comparing the result with
    // a list also catches a call that ran twice.
    std::vector<int64_t> FramesOf(const std::string& what) const {
        std::vector<int64_t> frames;
        for (const Fired& f : fired) {
            if (f.what == what) {
                frames.push_back(f.frame);
            }
        }
        return frames;
    }

    // Before the engine: routines torn down with it still count into `finished`.
    std::vector<Fired> fired;
    int finished = 0;
    MemoryPrefsStorage storage;
    Engine engine{42, storage};
};

// Inheriting from Stage lets the tests use its members by plain name, with a fresh engine and list
// for each test.
class SchedulerTest : public ::testing::Test, protected Stage {};

TEST(SchedulerTiming, DelayedCallsFireInTheFrameTheirGameTimeIsReached) {
    struct Case {
        int scheduleInFrame;  // 0: before the first frame
        float delay;
        int64_t expectedFrame;
    };
    // One second of game time spans 60 frames here, so 0.5 s gives frame 30, and 1 s from frame 10
    // gives frame 70. A delay of 0.01 s is shorter than a frame and falls due in the next one,
    // frame 11. The zero delay made in Update firing in frame 10 shows that due calls run after
    // that Update.
    const Case cases[] = {
        {0, 0.5f, 30},   {0, 0.1f, 6},  {0, 1.f / 60.f, 1},
        {10, 1.f, 70},   {10, 0.f, 10},  // due at once: still fires in the frame it was made
        {10, 0.01f, 11},
    };
    for (const Case& c : cases) {
        // A new stage for each case restarts the frame count at 0, which the expected frames rely
        // on.
        Stage stage;
        Recorder& recorder = stage.MakeRecorder();
        if (c.scheduleInFrame == 0) {
            recorder.Invoke("Ping", c.delay);
        } else {
            recorder.scheduleInUpdateAt = c.scheduleInFrame;
            recorder.delay = c.delay;
        }
        stage.RunFrames(100);
        EXPECT_EQ(stage.FramesOf("recorder.Ping"), std::vector<int64_t>{c.expectedFrame})
            << "scheduled in frame " << c.scheduleInFrame << " after " << c.delay << " s";
    }
}

TEST_F(SchedulerTest, DelayedCallsRunOnGameTime) {
    Recorder& recorder = MakeRecorder();
    // At half speed a frame adds only 1/120 s of game time, so a delay of 0.5 s takes 60 frames
    // instead of 30.
    engine.time.timeScale = 0.5f;
    recorder.Invoke("Ping", 0.5f);
    RunFrames(100);
    EXPECT_EQ(FramesOf("recorder.Ping"), std::vector<int64_t>{60});
}

TEST_F(SchedulerTest, CallsDueInOneFrameRunByDueTimeThenByTheOrderTheyWereMade) {
    Recorder& first = MakeRecorder("first");
    Recorder& second = MakeRecorder("second");
    // Pang is made first but has the longest delay, so it must run last. The three calls with a
    // delay of 0.1 keep the order they were made in, even across the two recorders.
    first.Invoke("Pang", 0.3f);
    second.Invoke("Pong", 0.1f);
    first.Invoke("Ping", 0.1f);
    second.Invoke("Ping", 0.2f);
    first.Invoke("Pong", 0.1f);

    engine.Frame(0.3);  // one long frame: everything is due at once

    const std::vector<Fired> expected = {{"second.Pong", 1},
                                         {"first.Ping", 1},
                                         {"first.Pong", 1},
                                         {"second.Ping", 1},
                                         {"first.Pang", 1}};
    EXPECT_EQ(fired, expected);
}

TEST_F(SchedulerTest, ACallMadeByADueCallThatIsItselfDueRunsInTheSameFrame) {
    Recorder& recorder = MakeRecorder();
    recorder.Invoke("PingAgainAtOnce", 0.1f);
    RunFrames(10);
    const std::vector<Fired> expected = {{"recorder.PingAgainAtOnce", 6}, {"recorder.Ping", 6}};
    EXPECT_EQ(fired, expected);
}

TEST_F(SchedulerTest, CancelInvokeDropsAllCallsOrOnlyThoseOfOneName) {
    Recorder& recorder = MakeRecorder();
    Recorder& other = MakeRecorder("other");
    // Two calls of this name with different delays, so that cancelling by name has to remove both
    // and not just the next one due.
    recorder.Invoke("Ping", 0.2f);
    recorder.Invoke("Pong", 0.2f);
    recorder.Invoke("Ping", 0.4f);
    other.Invoke("Ping", 0.2f);
    EXPECT_TRUE(recorder.IsInvoking("Ping"));
    EXPECT_TRUE(recorder.IsInvoking("Pong"));
    EXPECT_FALSE(recorder.IsInvoking("Pang"));

    recorder.CancelInvoke("Ping");
    EXPECT_FALSE(recorder.IsInvoking("Ping"));
    EXPECT_TRUE(recorder.IsInvoking("Pong"));
    EXPECT_TRUE(other.IsInvoking("Ping"));  // another component's call of the same name stays
    RunFrames(30);
    EXPECT_EQ(fired, (std::vector<Fired>{{"recorder.Pong", 12}, {"other.Ping", 12}}));
    EXPECT_FALSE(recorder.IsInvoking("Pong"));  // a call that fired is no longer pending

    fired.clear();
    // Thirty frames have already run, so a delay of 0.1 s, or 6 frames, now ends in frame 36.
    recorder.Invoke("Ping", 0.1f);
    recorder.Invoke("Pong", 0.1f);
    other.Invoke("Pong", 0.1f);
    recorder.CancelInvoke();
    EXPECT_FALSE(recorder.IsInvoking("Ping"));
    EXPECT_FALSE(recorder.IsInvoking("Pong"));
    RunFrames(30);
    EXPECT_EQ(fired, (std::vector<Fired>{{"other.Pong", 36}}));
}

TEST_F(SchedulerTest, ACallToADestroyedComponentIsDropped) {
    Recorder& doomed = MakeRecorder("doomed");
    Recorder& doomedObject = MakeRecorder("doomedObject");
    Recorder& survivor = MakeRecorder("survivor");
    doomed.Invoke("Ping", 0.2f);
    doomedObject.Invoke("Ping", 0.2f);
    survivor.Invoke("Pong", 0.2f);
    // The calls are due in frame 12, so they are still pending when their targets are destroyed in
    // frame 2.
    RunFrames(2);
    engine.Destroy(doomed);
    engine.Destroy(doomedObject.gameObject());
    // The memory of the destroyed ones is gone by now; a new component may reuse it.
    MakeRecorder("newcomer");
    RunFrames(30);
    EXPECT_EQ(fired, (std::vector<Fired>{{"survivor.Pong", 12}}));
    // Dropping the calls is a normal outcome and must not leave a log entry, unlike an unknown
    // method name.
    EXPECT_TRUE(engine.log.OfType("log").empty());
}

#ifdef NDEBUG
// With NDEBUG defined a wrong name is logged and the call is discarded; without it the test below
// expects the process to die instead.
TEST_F(SchedulerTest, AnUnknownMethodNameIsLoggedWhenItIsScheduledAndNeverRuns) {
    Recorder& recorder = MakeRecorder("named");
    recorder.Invoke("Missing", 0.1f);
    EXPECT_FALSE(recorder.IsInvoking("Missing"));
    RunFrames(60);
    const std::vector<nlohmann::json> logs = engine.log.OfType("log");
    ASSERT_EQ(logs.size(), 1u);
    const std::string text = logs[0].value("text", "");
    EXPECT_NE(text.find("named.Missing"), std::string::npos) << text;
    // Frame 0 shows that the name was checked when Invoke was called, not when the delay ran out.
    // The fallback of -1 makes a missing field fail.
    EXPECT_EQ(logs[0].value("frame", -1), 0);
    EXPECT_TRUE(fired.empty());
}
#else
TEST_F(SchedulerTest, AnUnknownMethodNameStopsADebugBuildWhenItIsScheduled) {
    Recorder& recorder = MakeRecorder("named");
    // The statement runs in a child process, so the abort does not end the test run, and the text
    // is matched against what the child writes to stderr.
    EXPECT_DEATH(recorder.Invoke("Missing", 0.1f), "Invoke names one of the component's Methods");
}
#endif

TEST_F(SchedulerTest, ALongMethodNameIsKeptWhole) {
    const std::string name = "PingUnderANameLongerThanFortySevenCharactersSoFar";
    ASSERT_GT(name.size(), 47u);
    Recorder& recorder = MakeRecorder("named");
    recorder.Invoke(name, 0.1f);
    EXPECT_TRUE(recorder.IsInvoking(name));
    EXPECT_FALSE(recorder.IsInvoking(name.substr(0, 47))) << "a cut name is another name";
    // Cancelling by the first 47 characters must leave the full name pending, so the call still
    // fires in frame 6.
    recorder.CancelInvoke(name.substr(0, 47));
    RunFrames(10);
    EXPECT_EQ(fired, (std::vector<Fired>{{"named.Long", 6}}));
}

TEST_F(SchedulerTest, ARoutineThatThrowsIsStoppedAndTheExceptionLogged) {
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "in its first step" : "after a wait");
        fired.clear();
        // Both passes share one engine, and tearing down the previous pass's ticking routine
        // raised this count, so it starts again from zero.
        finished = 0;
        Recorder& recorder = MakeRecorder(atOnce ? "first" : "later");
        // In the first pass the throw happens during this call. It must be caught and logged
        // there, or it would escape into the test.
        recorder.StartRoutine(recorder.ThrowsAfterAFrame(atOnce));
        recorder.StartRoutine(recorder.EveryFrame("tick"));
        RunFrames(3);
        EXPECT_EQ(finished, 1) << "the thrower is torn down, the other runs on";
        EXPECT_EQ(FramesOf(std::string(atOnce ? "first" : "later") + ".after"),
                  std::vector<int64_t>{});
        // One tick when started plus one for each of the three frames, so the neighbour was not
        // disturbed by the throw.
        EXPECT_EQ(FramesOf(std::string(atOnce ? "first" : "later") + ".tick").size(), 4u);
        const std::vector<nlohmann::json> logs = engine.log.OfType("log");
        ASSERT_FALSE(logs.empty());
        const std::string text = logs.back().value("text", "");
        EXPECT_NE(text.find(atOnce ? "first" : "later"), std::string::npos) << text;
        EXPECT_NE(text.find(atOnce ? "the fuse blew at once" : "the fuse blew"), std::string::npos)
            << text;
        // Ends the routine that is still ticking so that it does not run on into the next pass.
        engine.Destroy(recorder.gameObject());
        RunFrames(1);
    }
    EXPECT_EQ(engine.log.OfType("log").size(), 2u);
}

TEST_F(SchedulerTest, ARoutineRunsAtOnceUpToItsFirstWaitThenResumesOnGameTime) {
    struct Case {
        float timeScale;
        float seconds;
        int64_t expectedFrame;
    };
    // The wait in frames is seconds / timeScale * 60: 0.5 s at half speed gives 60, and at double
    // speed 15.
    const Case cases[] = {
        {1.f, 0.5f, 30},
        {0.5f, 0.5f, 60},
        {2.f, 0.5f, 15},
        {1.f, 0.f, 1},  // a zero wait still yields to the next frame
    };
    for (const Case& c : cases) {
        fired.clear();
        finished = 0;
        engine.time.timeScale = c.timeScale;
        Recorder& recorder = MakeRecorder();
        // The engine is shared between the cases and each runs 100 frames, so expected frames are
        // counted from here.
        const int64_t startFrame = engine.time.frameCount;
        recorder.StartRoutine(recorder.StepsAroundAWait(c.seconds));
        // Checked before a frame is run, which proves that StartRoutine itself ran the body up to
        // its wait.
        ASSERT_EQ(fired, (std::vector<Fired>{{"recorder.before", startFrame}}));
        RunFrames(100);
        EXPECT_EQ(FramesOf("recorder.after"), std::vector<int64_t>{startFrame + c.expectedFrame})
            << "waiting " << c.seconds << " s at time scale " << c.timeScale;
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(engine.scheduler.RunningRoutines(), 0u);
    }
}

TEST_F(SchedulerTest, NextFrameResumesOncePerFrame) {
    Recorder& recorder = MakeRecorder();
    recorder.StartRoutine(recorder.EveryFrame("tick"));
    RunFrames(5);
    // The entry for frame 0 comes from StartRoutine, the other five from one resume in each frame.
    EXPECT_EQ(FramesOf("recorder.tick"), (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(SchedulerTest, ARoutineStopsForGoodWhenItsObjectIsDeactivatedOrItIsDestroyed) {
    Recorder& deactivated = MakeRecorder("deactivated");
    Recorder& destroyed = MakeRecorder("destroyed");
    Recorder& inDestroyedObject = MakeRecorder("inDestroyedObject");
    Recorder& disabled = MakeRecorder("disabled");
    deactivated.StartRoutine(deactivated.EveryFrame("tick"));
    destroyed.StartRoutine(destroyed.EveryFrame("tick"));
    inDestroyedObject.StartRoutine(inDestroyedObject.EveryFrame("tick"));
    disabled.StartRoutine(disabled.EveryFrame("tick"));
    RunFrames(2);

    deactivated.gameObject().SetActive(false);
    engine.Destroy(destroyed);
    engine.Destroy(inDestroyedObject.gameObject());
    // Only deactivating the object stops its routines, not disabling the component.
    disabled.SetEnabled(false);
    RunFrames(3);
    // Activating the object again must not revive its routine, so its ticks still end at frame 2.
    deactivated.gameObject().SetActive(true);
    RunFrames(3);

    EXPECT_EQ(FramesOf("deactivated.tick"), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(FramesOf("destroyed.tick"), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(FramesOf("inDestroyedObject.tick"), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(FramesOf("disabled.tick"), (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The three stopped routines were torn down; the one on the disabled component is still
    // running and is not counted.
    EXPECT_EQ(finished, 3);
}

TEST_F(SchedulerTest, StopAllRoutinesStopsOnlyThatComponentsRoutines) {
    Recorder& stopped = MakeRecorder("stopped");
    Recorder& other = MakeRecorder("other");
    stopped.StartRoutine(stopped.EveryFrame("a"));
    stopped.StartRoutine(stopped.StepsAroundAWait(1.f));
    other.StartRoutine(other.EveryFrame("tick"));
    RunFrames(2);
    stopped.StopAllRoutines();
    // No frame has run since the stop, so a stop made from outside a routine step destroys the
    // routines at once.
    EXPECT_EQ(finished, 2);
    RunFrames(100);
    EXPECT_EQ(FramesOf("stopped.a"), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_TRUE(FramesOf("stopped.after").empty());
    // One tick at the start, then one for each of the 2 + 100 frames.
    EXPECT_EQ(FramesOf("other.tick").size(), 103u);
}

TEST_F(SchedulerTest, ARoutineStoppingItsOwnersRoutinesStopsItselfToo) {
    Recorder& recorder = MakeRecorder();
    Recorder& other = MakeRecorder("other");
    recorder.StartRoutine(recorder.EveryFrame("sibling"));
    recorder.StartRoutine(recorder.StopsEverythingAfter(3, false));
    other.StartRoutine(other.EveryFrame("tick"));
    RunFrames(10);
    EXPECT_EQ(FramesOf("recorder.stopping"), std::vector<int64_t>{3});
    EXPECT_TRUE(FramesOf("recorder.ran after stopping").empty());
    // The sibling was started first and so takes its step in frame 3 before the stop is made in
    // that frame.
    EXPECT_EQ(FramesOf("recorder.sibling"), (std::vector<int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(FramesOf("other.tick").size(), 11u);
    EXPECT_EQ(finished, 2);
}

TEST_F(SchedulerTest, ARoutineStoppingItsOwnersRoutinesInItsFirstStepNeverResumes) {
    Recorder& recorder = MakeRecorder();
    recorder.StartRoutine(recorder.EveryFrame("old"));
    recorder.StartRoutine(recorder.StopsEverythingAtOnce());
    // Both the older routine and the one still in its first step are gone before a single frame
    // has run.
    EXPECT_EQ(finished, 2);
    RunFrames(3);
    EXPECT_EQ(FramesOf("recorder.old"), std::vector<int64_t>{0});
    EXPECT_EQ(FramesOf("recorder.stopping"), std::vector<int64_t>{0});
    EXPECT_TRUE(FramesOf("recorder.ran after stopping").empty());
}

TEST_F(SchedulerTest, RoutinesStartedFromRoutineStepsRunAtOnceThenFromTheNextFrame) {
    Recorder& recorder = MakeRecorder();
    recorder.StartRoutine(recorder.StartsMany(100));
    EXPECT_EQ(FramesOf("recorder.before").size(), 100u);
    RunFrames(1);
    // Parentheses matter here: they build 100 entries of 1, while braces would build a list
    // holding 100 and 1. Exactly 100 entries also shows that the routines started during frame 1
    // did not resume in that same frame.
    EXPECT_EQ(FramesOf("recorder.after"), std::vector<int64_t>(100, 1));
    EXPECT_EQ(FramesOf("recorder.before").size(), 200u);
    RunFrames(1);
    EXPECT_EQ(FramesOf("recorder.after").size(), 200u);
    // Two batches of 100 plus the routine that started them.
    EXPECT_EQ(finished, 201);
    EXPECT_EQ(engine.scheduler.RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, ARoutineMayStopItsOwnersRoutinesAndStartAFreshOne) {
    Recorder& recorder = MakeRecorder();
    recorder.StartRoutine(recorder.EveryFrame("old"));
    recorder.StartRoutine(recorder.StopsEverythingAfter(2, true));
    RunFrames(5);
    // The stop comes in frame 2, after the old routine has ticked there, and the fresh routine
    // makes its first note in that same frame.
    EXPECT_EQ(FramesOf("recorder.old"), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_TRUE(FramesOf("recorder.ran after stopping").empty());
    // It runs at once up to its first wait, then once a frame.
    EXPECT_EQ(FramesOf("recorder.restarted"), (std::vector<int64_t>{2, 3, 4, 5}));
}

}  // namespace
}  // namespace sw
