/*
 * Checks the tween system by starting tweens on a Holder or a Transform, running frames of an
 * eighth of a second and reading the driven values between them. Tweens write straight into the
 * fields they were given, so a value shows how far its tween has come. Callbacks made by Note
 * record their name and frame in events, which gives order and timing in one comparison. Tests
 * that run several cases on one engine destroy nothing between them; some call ResetEvents to kill
 * leftover tweens, empty the list and restart the frame count.
 */
#include "platform/tween.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine.hpp"

namespace sw {
namespace {

// An eighth of a second is exact in binary, so tween clocks land exactly on slot boundaries.
constexpr double kStep = 0.125;

// Fields for tweens to drive.
class Holder final : public ComponentOf<Holder> {
public:
    float value = 0.f;
    float values[6] = {};
    glm::vec4 color{0.f};
    // A tween is given one of these floats and writes to it until it ends, so the vector must have
    // its full size before the first tween starts; growing it later would move the floats away.
    std::vector<float> many;
};

class TweenTest : public ::testing::Test {
protected:
    Holder& MakeHolder(const char* name = "holder") {
        return engine.CreateGameObject(name).AddComponent<Holder>();
    }
    void RunSteps(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Frame(kStep);
        }
    }
    // Notes what happened, with the frame it happened in counted from the last ResetEvents.
    Action Note(const char* what) {
        // Keeps the pointer, not a copy of the text, so what must outlive the tween; the string
        // literals used here do. The fixture is captured too, for events and firstFrame.
        return [this, what] {
            // The frame count has already gone up when callbacks run in a frame, so one fired in
            // the fourth frame notes 4. A Kill called between frames notes the frame that ran
            // last.
            const int64_t frame = engine.time.frameCount - firstFrame;
            events.push_back(std::string(what) + "@" + std::to_string(frame));
        };
    }
    // Starts a case of a table afresh: no tweens, no events.
    void ResetEvents() {
        // Killing comes before clearing, so nothing noted on account of the old tweens can stay in
        // the list.
        tweens.KillAll();
        events.clear();
        firstFrame = engine.time.frameCount;
    }

    std::vector<std::string> events;
    int64_t firstFrame = 0;
    MemoryPrefsStorage storage;
    Engine engine{42, storage};
    // A reference into engine, so it has to be declared after it.
    Tweens& tweens = engine.tweens;
};

// The difference of two angles in degrees, folded into [-180, 180].
float AngleBetween(float a, float b) {
    // 350 against 10 differs by 340, which folds to -20. Expected angles may run past 360 while
    // the angles read back do not, and the folding makes them comparable.
    return std::remainder(a - b, 360.f);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    Holder& holder = MakeHolder();
    tweens.To(holder, holder.value, 1.f, 1.f);
    RunSteps(2);
    EXPECT_NEAR(holder.value, 0.4375f, 1e-5f);  // 1 - 0.75^2
    RunSteps(2);
    EXPECT_NEAR(holder.value, 0.75f, 1e-5f);  // 1 - 0.5^2
    RunSteps(4);
    // The last step must land on the end value exactly, not on whatever the curve rounds to; other
    // tests rely on this as well.
    EXPECT_EQ(holder.value, 1.f);
}

TEST_F(TweenTest, EasesFollowTheirCurvesThroughARunningTween) {
    struct Case {
        Ease ease;
        float amplitude;
        float duration;
        int steps;
        float expected;  // of the curve, 0 at the start and 1 at the end
    };
    // InBack halfway is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975: it first moves away from
    // the target, so the value dips to 1 - 2 * 0.0876975 = 0.8246. The elastic rows last 2 s, so 7
    // steps put them at 0.4375 of the curve.
    const Case cases[] = {
        {Ease::Linear, kDefaultOvershoot, 1.f, 2, 0.25f},
        {Ease::OutBounce, kDefaultOvershoot, 1.f, 4, 0.765625f},
        {Ease::OutBounce, kDefaultOvershoot, 1.f, 7, 0.9619140625f},  // after the last bounce
        {Ease::InOutElastic, 2.f, 2.f, 7, 0.322082f},
        {Ease::InOutElastic, 2.f, 2.f, 9, 1.395092f},  // amplitude 1 would give 1.036505
        {Ease::InBack, kDefaultOvershoot, 1.f, 4, -0.0876975f},
        {Ease::InBack, kDefaultOvershoot, 1.f, 6, 0.1825903f},
    };
    for (const Case& c : cases) {
        Holder& holder = MakeHolder();
        // Going from 1 to 3 tests offset and range together: the value has to be 1 + 2 * curve,
        // which a tween from 0 to 1 could not tell from the bare curve.
        holder.value = 1.f;
        tweens.To(holder, holder.value, 3.f, c.duration).SetEase(c.ease, c.amplitude);
        RunSteps(c.steps);
        EXPECT_NEAR(holder.value, 1.f + 2.f * c.expected, 1e-4f)
            << "ease " << static_cast<int>(c.ease) << " after " << c.steps << " steps";
        // 16 steps are 2 s, enough to finish the longest tween in the table from wherever it was
        // stopped.
        RunSteps(16);
        EXPECT_EQ(holder.value, 3.f);
    }
}

TEST_F(TweenTest, AStartValueIsReadWhenTheTweenStartsAfterItsDelay) {
    Holder& holder = MakeHolder();
    tweens.To(holder, holder.value, 20.f, 1.f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnComplete(Note("done"));
    RunSteps(2);
    EXPECT_EQ(holder.value, 0.f);
    holder.value = 10.f;  // moved by something else while the tween waits
    RunSteps(2);
    EXPECT_EQ(holder.value, 10.f);
    // The delay is 4 steps, so the start value is read about here and is 10, not the 0 from when
    // the tween was made. Four more steps are half of the way from 10 to 20, hence 15, and the end
    // comes at step 4 + 8 = 12.
    RunSteps(4);
    EXPECT_NEAR(holder.value, 15.f, 1e-4f);
    RunSteps(8);
    EXPECT_EQ(holder.value, 20.f);
    EXPECT_EQ(events, std::vector<std::string>{"done@12"});
}

TEST_F(TweenTest, AChainedTweenStartsWhereTheEarlierOneLeftOff) {
    for (const bool killFirst : {false, true}) {
        Transform& moved = engine.CreateGameObject("moved").transform();
        Tween first = tweens.LocalMove(moved, {1.f, 0.f, 0.f}, 0.5f).SetEase(Ease::Linear);
        // The delay equals the duration of the first tween, so this one starts in the very step in
        // which the first one ends and must see its final value.
        tweens.LocalMove(moved, {3.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
        RunSteps(2);
        if (killFirst) {
            first.Kill();  // stops at x = 0.5
        }
        RunSteps(6);
        // Halfway through the second tween. After a full run it goes from 1 to 3 and stands at 2;
        // after the kill it starts at 0.5 and stands at 0.5 + 2.5 / 2 = 1.75.
        EXPECT_NEAR(moved.localPosition.x, killFirst ? 1.75f : 2.f, 1e-4f)
            << (killFirst ? "after a kill" : "after a full run");
        RunSteps(4);
        EXPECT_EQ(moved.localPosition, glm::vec3(3.f, 0.f, 0.f));
    }
}

TEST_F(TweenTest, RotationsTurnTheShortWayOrAsGiven) {
    struct Case {
        RotateMode mode;
        bool world;
        float fromY;
        float toY;
        float turnPerStep;  // degrees about y per eighth of the tween
    };
    // Fast takes the shorter arc: 350 to 10 is +20, or 2.5 a step, and 300 to 60 is +120 rather
    // than -240. FastBeyond360 takes the plain difference: 350 to 10 is -340, or -42.5 a step, and
    // 0 to 720 is two full turns at 90 a step.
    const Case cases[] = {
        {RotateMode::Fast, false, 350.f, 10.f, 2.5f},
        {RotateMode::Fast, true, 10.f, 350.f, -2.5f},
        {RotateMode::Fast, false, 0.f, 720.f, 0.f},  // the same angle: nothing to do
        {RotateMode::Fast, false, 90.f, -80.f, -21.25f},
        {RotateMode::Fast, false, 300.f, 60.f, 15.f},
        {RotateMode::FastBeyond360, false, 0.f, 720.f, 90.f},
        {RotateMode::FastBeyond360, true, 350.f, 10.f, -42.5f},
    };
    for (const Case& c : cases) {
        // World rotations under a turned parent, so that world and local angles differ.
        Transform& parent = engine.CreateGameObject("parent").transform();
        // At 30 degrees a tween that mixed up world and local angles would be off by 30. The local
        // cases keep the parent at 0, so that SetEulerAngles below, which sets world angles, also
        // gives the local start.
        parent.SetLocalEulerAngles({0.f, c.world ? 30.f : 0.f, 0.f});
        Transform& turned = engine.CreateGameObject("turned", &parent).transform();
        turned.SetEulerAngles({0.f, c.fromY, 0.f});
        const glm::vec3 to{0.f, c.toY, 0.f};
        (c.world ? tweens.Rotate(turned, to, 1.f, c.mode)
                 : tweens.LocalRotate(turned, to, 1.f, c.mode))
            .SetEase(Ease::Linear);
        // Each step is checked, because start and end alone look the same whichever way round the
        // object turned.
        for (int step = 1; step <= 8; ++step) {
            engine.Frame(kStep);
            const float expected = c.fromY + c.turnPerStep * static_cast<float>(step);
            const float y = c.world ? turned.eulerAngles().y : turned.localEulerAngles().y;
            EXPECT_NEAR(AngleBetween(y, expected), 0.f, 0.01f)
                << c.fromY << " -> " << c.toY << " (mode " << static_cast<int>(c.mode) << "), step "
                << step;
        }
    }
}

TEST_F(TweenTest, ColorTweensEveryChannelAndFadeOnlyTheAlpha) {
    Holder& tinted = MakeHolder();
    tweens.Color(tinted, tinted.color, {1.f, 0.5f, 0.25f, 1.f}, 1.f).SetEase(Ease::Linear);
    Holder& faded = MakeHolder();
    faded.color = {0.2f, 0.4f, 0.6f, 1.f};
    tweens.Fade(faded, faded.color, 0.f, 1.f).SetEase(Ease::Linear);
    RunSteps(4);
    EXPECT_NEAR(tinted.color.x, 0.5f, 1e-5f);
    EXPECT_NEAR(tinted.color.y, 0.25f, 1e-5f);
    EXPECT_NEAR(tinted.color.z, 0.125f, 1e-5f);
    EXPECT_NEAR(tinted.color.w, 0.5f, 1e-5f);
    // Exact, since a fade must not write these channels at all. Writing back a colour remembered
    // from the start would undo a change made elsewhere in the meantime.
    EXPECT_EQ(glm::vec3(faded.color), glm::vec3(0.2f, 0.4f, 0.6f));
    EXPECT_NEAR(faded.color.w, 0.5f, 1e-5f);

    // A fade leaves the colour to whoever else sets it.
    faded.color.x = 0.9f;
    RunSteps(4);
    EXPECT_EQ(faded.color, glm::vec4(0.9f, 0.4f, 0.6f, 0.f));
    EXPECT_EQ(tinted.color, glm::vec4(1.f, 0.5f, 0.25f, 1.f));
}

TEST_F(TweenTest, SequencesPlaceTweensOnTheirTimeline) {
    Holder& holder = MakeHolder();
    float* v = holder.values;
    // Makes a tween that would run by itself. Handing it to the sequence puts it on that timeline,
    // so the times it is seen to move at are those of its place there.
    auto linear = [&](int i, float duration) {
        return tweens.To(holder, v[i], 1.f, duration).SetEase(Ease::Linear);
    };
    // Append goes to the end of what is there, Join to the start of what was appended last. The
    // interval takes 1.5 to 2, but the tween joined to it lasts until 2.5, so the last Append
    // begins at 2.5 and not at 2. Insert takes its time as given and does not move the place where
    // the next Append goes.
    Tween sequence = tweens.Sequence()
                         .Append(linear(0, 1.f))
                         .Append(linear(1, 0.5f))
                         .Join(linear(2, 0.5f))
                         .AppendInterval(0.5f)
                         .Join(linear(3, 1.f))
                         .Insert(0.25f, linear(4, 0.5f))
                         .Append(linear(5, 0.25f).SetDelay(0.25f))
                         .OnComplete(Note("sequence"));
    // 2.5 s up to the end of the longest tween, then 0.25 s of delay and 0.25 s of movement.
    EXPECT_EQ(sequence.Duration(), 3.f);

    struct Span {
        // A negative time means not seen yet, so the loop below keeps just the first sighting of
        // each event.
        double start = -1.0;
        double end = -1.0;
    };
    Span seen[6];
    // 32 steps are 4 s, one more than the sequence lasts, so a callback fired twice or a late
    // movement would show.
    for (int step = 1; step <= 32; ++step) {
        engine.Frame(kStep);
        for (int i = 0; i < 6; ++i) {
            // Linear from 0: a tween is first above 0 one step after its start.
            if (seen[i].start < 0.0 && v[i] > 0.f) {
                seen[i].start = engine.time.time - kStep;
            }
            // Comparing with 1 exactly works because a finished tween writes its end value as it
            // is.
            if (seen[i].end < 0.0 && v[i] == 1.f) {
                seen[i].end = engine.time.time;
            }
        }
    }
    const Span expected[6] = {
        {0.0, 1.0},    // appended first
        {1.0, 1.5},    // appended after it
        {1.0, 1.5},    // joined to the one before
        {1.5, 2.5},    // joined to the interval, at its start
        {0.25, 0.75},  // inserted
        {2.75, 3.0},   // appended at the end of the longest, its delay inside its slot
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(seen[i].start, expected[i].start) << "tween " << i;
        EXPECT_EQ(seen[i].end, expected[i].end) << "tween " << i;
    }
    EXPECT_EQ(events, std::vector<std::string>{"sequence@24"});
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, SequenceCallbacksFireInTimelineOrderWithTheSequencesOwnLast) {
    Holder& holder = MakeHolder();
    tweens.Sequence()
        .Append(tweens.To(holder, holder.values[0], 1.f, 0.5f).OnComplete(Note("first")))
        .AppendCallback(Note("callback"))
        .Append(tweens.To(holder, holder.values[1], 1.f, 0.5f).OnComplete(Note("second")))
        .OnComplete(Note("sequence"));
    RunSteps(12);
    // Two things are due at 0.5 s and two at 1 s. At equal times the order on the timeline
    // decides, and the sequence reports when everything in it has reported. The four extra steps
    // would reveal repeats.
    const std::vector<std::string> expected = {"first@4", "callback@4", "second@8", "sequence@8"};
    EXPECT_EQ(events, expected);
}

TEST_F(TweenTest, KillStopsInPlaceSilentlyOrCompletesAtOnce) {
    struct Case {
        bool complete;
        float expectedValue;
        std::vector<std::string> expectedEvents;
    };
    // Two of eight linear steps leave the value at 0.25. A plain kill freezes it there without a
    // word; a completing one jumps to 1 and calls back at once, so the event carries frame 2.
    const Case cases[] = {{false, 0.25f, {}}, {true, 1.f, {"done@2"}}};
    for (const Case& c : cases) {
        ResetEvents();
        Holder& holder = MakeHolder();
        Tween tween = tweens.To(holder, holder.value, 1.f, 1.f)
                          .SetEase(Ease::Linear)
                          .OnComplete(Note("done"));
        RunSteps(2);
        tween.Kill(c.complete);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(holder.value, c.expectedValue) << "complete " << c.complete;
        // More steps than the tween had left, so one that was still alive would move the value or
        // report a second time.
        RunSteps(10);
        EXPECT_EQ(holder.value, c.expectedValue) << "complete " << c.complete;
        EXPECT_EQ(events, c.expectedEvents);
    }
}

TEST_F(TweenTest, KillingASequenceReachesEveryTweenInIt) {
    for (const bool complete : {false, true}) {
        ResetEvents();
        Holder& holder = MakeHolder();
        Tween sequence =
            tweens.Sequence()
                .Append(tweens.To(holder, holder.values[0], 1.f, 0.5f).SetEase(Ease::Linear))
                .AppendCallback(Note("callback"))
                .Append(tweens.To(holder, holder.values[1], 1.f, 0.5f).OnComplete(Note("second")))
                .OnComplete(Note("sequence"));
        RunSteps(2);
        // 0.25 s into the sequence: the first tween is halfway, while the callback and the second
        // tween are still to come. Completing has to play all of that out in timeline order within
        // this call, although no frame passes.
        sequence.Kill(complete);
        RunSteps(8);
        if (complete) {
            EXPECT_EQ(holder.values[0], 1.f);
            EXPECT_EQ(holder.values[1], 1.f);
            // The extra parentheses keep the macro from taking the commas between the braces as
            // separators of its own arguments.
            EXPECT_EQ(events, (std::vector<std::string>{"callback@2", "second@2", "sequence@2"}));
        } else {
            EXPECT_EQ(holder.values[0], 0.5f);
            // The second tween had not started, so after a plain kill its field must still hold
            // the initial 0.
            EXPECT_EQ(holder.values[1], 0.f);
            EXPECT_TRUE(events.empty());
        }
    }
}

TEST_F(TweenTest, KillCompletingATweenStillInItsDelayStartsItFirst) {
    Holder& holder = MakeHolder();
    holder.value = 5.f;
    Tween tween = tweens.To(holder, holder.value, 1.f, 1.f).SetDelay(1.f).OnComplete(Note("done"));
    RunSteps(1);
    // One of the eight steps of delay has passed, so the tween has not begun to move and the value
    // is still 5. Completing must pass over the rest of the delay, write the end value 1 and call
    // back.
    tween.Kill(true);
    EXPECT_EQ(holder.value, 1.f);
    EXPECT_EQ(events, std::vector<std::string>{"done@1"});
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform& target = engine.CreateGameObject("target").transform();
    Transform& other = engine.CreateGameObject("other").transform();
    Tween move = tweens.LocalMove(target, {1.f, 0.f, 0.f}, 1.f).OnComplete(Note("move"));
    Tween scale = tweens.Scale(target, 2.f, 1.f).OnComplete(Note("scale"));
    Tween elsewhere = tweens.LocalMove(other, {1.f, 0.f, 0.f}, 1.f);
    RunSteps(2);
    const glm::vec3 stoppedAt = target.localPosition;

    // Kill returns how many tweens it stopped: the move and the scale, which drive different
    // fields of one Transform. The tween on the other object is not counted, and a second call
    // finds nothing left.
    EXPECT_EQ(tweens.Kill(target), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
    RunSteps(10);
    EXPECT_EQ(target.localPosition, stoppedAt);
    EXPECT_EQ(other.localPosition, glm::vec3(1.f, 0.f, 0.f));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tweens.Kill(target), 0);
}

TEST_F(TweenTest, ATweenOnADestroyedTargetEndsQuietly) {
    GameObject& mover = engine.CreateGameObject("mover");
    Holder& holder = MakeHolder();
    Tween move = tweens.Move(mover.transform(), {5.f, 0.f, 0.f}, 1.f).OnComplete(Note("move"));
    Tween value = tweens.To(holder, holder.value, 1.f, 1.f).OnComplete(Note("value"));
    // Still waiting when its target goes. The delay is 16 steps and 2 + 20 are run, so its start
    // would fall inside the test and must not touch the dead holder.
    Tween delayed = tweens.To(holder, holder.values[0], 1.f, 1.f).SetDelay(2.f);
    RunSteps(2);
    // Destroys a whole object, whose Transform is being moved, and next a lone component: a tween
    // has to notice either way of losing its target.
    engine.Destroy(mover);
    engine.Destroy(holder);
    // Their memory is gone after this frame: a tween that still wrote would be caught here.
    RunSteps(20);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(delayed.IsActive());
    EXPECT_TRUE(events.empty());
    // Ended tweens must also give up their records, not just stop writing.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, AHandleIsActiveUntilItsTweenEndsAndNeverReachesTheTweenThatReusesItsRecord) {
    Holder& holder = MakeHolder();
    EXPECT_FALSE(Tween().IsActive());
    // Delay and movement take two steps each, so it ends in step 4, after the 1 + 3 steps below.
    Tween old = tweens.To(holder, holder.value, 1.f, 0.25f).SetDelay(0.25f);
    EXPECT_TRUE(old.IsActive());
    EXPECT_TRUE(old.IsPlaying());
    RunSteps(1);
    EXPECT_TRUE(old.IsActive());  // waiting out its delay counts
    RunSteps(3);
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsPlaying());

    // Started after old has ended, so it may take over the same record. Every call through old
    // that follows must then do nothing.
    Tween fresh = tweens.To(holder, holder.values[0], 1.f, 1.f).SetEase(Ease::Linear);
    old.Kill(true);
    // If this reached the new tween, it would wait for 5 s and the check for 0.5 after four steps
    // would fail.
    old.SetDelay(5.f).SetEase(Ease::InBack).OnComplete(Note("old"));
    // A dead handle adds nothing, so the sequence stays empty, with a length of 0. Were the record
    // taken as it stands, the new tween would be pulled into the sequence.
    EXPECT_EQ(tweens.Sequence().Append(old).Duration(), 0.f);
    EXPECT_TRUE(fresh.IsActive());
    RunSteps(4);
    EXPECT_NEAR(holder.values[0], 0.5f, 1e-5f);
    EXPECT_EQ(tweens.Kill(holder, true), 1);  // still its own, not the sequence's
    EXPECT_EQ(holder.values[0], 1.f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        int loops;
        LoopType type;
        Ease ease;
        int steps;  // of the 0.5 s tween: four steps a loop
        float expected;
    };
    // Step 5 is one step into the second loop: Restart is at 0.25 again, Yoyo has come back from 1
    // to 0.75. With OutQuad, step 7 on the way back stands where step 1 did, at 1 - 0.75^2 =
    // 0.4375, and step 5 where step 3 did, at 1 - 0.25^2 = 0.9375.
    const Case cases[] = {
        {3, LoopType::Restart, Ease::Linear, 5, 0.25f},
        {3, LoopType::Yoyo, Ease::Linear, 3, 0.75f},
        {3, LoopType::Yoyo, Ease::Linear, 5, 0.75f},  // on the way back
        {3, LoopType::Yoyo, Ease::Linear, 7, 0.25f},
        {3, LoopType::Yoyo, Ease::Linear, 9, 0.25f},  // forwards again
        // The way back retraces the way out: the same curve played backwards in time.
        {3, LoopType::Yoyo, Ease::OutQuad, 1, 0.4375f},
        {3, LoopType::Yoyo, Ease::OutQuad, 7, 0.4375f},
        {3, LoopType::Yoyo, Ease::OutQuad, 5, 0.9375f},
        // Where each ends: an even number of yoyo loops ends back at the start.
        {3, LoopType::Restart, Ease::Linear, 20, 1.f},
        {2, LoopType::Yoyo, Ease::Linear, 20, 0.f},
        {3, LoopType::Yoyo, Ease::Linear, 20, 1.f},
    };
    for (const Case& c : cases) {
        ResetEvents();
        Holder& holder = MakeHolder();
        tweens.To(holder, holder.value, 1.f, 0.5f)
            .SetEase(c.ease)
            .SetLoops(c.loops, c.type)
            .OnComplete(Note("done"));
        RunSteps(c.steps);
        EXPECT_NEAR(holder.value, c.expected, 1e-5f)
            << c.loops << " loops of type " << static_cast<int>(c.type) << ", ease "
            << static_cast<int>(c.ease) << ", " << c.steps << " steps";
        // The callback belongs to the whole tween, not to each loop: with 3 loops it comes after
        // 12 steps, once.
        EXPECT_EQ(events.size(), c.steps >= 4 * c.loops ? 1u : 0u);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    Holder& holder = MakeHolder();
    Tween tween = tweens.To(holder, holder.value, 1.f, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnComplete(Note("done"));
    // 41 full loops and one step. The loop with index 41 is odd and so runs backwards, and a
    // quarter of the way back from 1 is 0.75.
    RunSteps(4 * 41 + 1);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_NEAR(holder.value, 0.75f, 1e-4f);  // an odd loop, on its way back
    tween.Kill();
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, CallbacksMayStartManyTweensWhileTweensRun) {
    // More than the pool holds at first, from a completion callback and from a sequence's
    // callback, with more started as those finish: the pool grows while tweens are updated.
    constexpr int kCount = 1500;
    Holder& holder = MakeHolder();
    // Sized once, before any tween is started: the first half is for the batch from the completion
    // callback, the second for the batch from the sequence.
    holder.many.assign(2 * kCount, 0.f);
    int finished = 0;
    auto startMany = [this, &holder, &finished](int first) {
        for (int i = first; i < first + kCount; ++i) {
            tweens.To(holder, holder.many[static_cast<size_t>(i)], 1.f, 0.25f)
                .SetEase(Ease::Linear)
                .OnComplete([this, &holder, &finished, i] {
                    ++finished;
                    tweens.To(holder, holder.values[i % 2], 1.f, 0.25f);
                });
        }
    };
    tweens.To(holder, holder.value, 1.f, 0.25f).OnComplete([&] { startMany(0); });
    tweens.Sequence()
        .AppendCallback([&] { startMany(kCount); })
        .Append(tweens.To(holder, holder.values[2], 1.f, 0.5f).SetEase(Ease::Linear))
        .OnComplete(Note("sequence"));

    RunSteps(2);
    // The sequence calls back in step 1 and the single tween completes in step 2, so both batches
    // exist by now. The one extra is the sequence, which counts together with the tween inside it
    // as one.
    EXPECT_EQ(tweens.ActiveCount(), 2 * kCount + 1);
    EXPECT_EQ(holder.values[2], 0.5f);
    // Tweens started during an update move from the next one on.
    EXPECT_EQ(holder.many[0], 0.f);
    // This batch was started during step 1 and has had one of its two steps, while the batch from
    // step 2 has not moved yet.
    EXPECT_EQ(holder.many[kCount], 0.5f);
    RunSteps(1);
    EXPECT_EQ(holder.many[0], 0.5f);
    EXPECT_EQ(holder.many[kCount], 1.f);
    // The batches finish in steps 3 and 4, and the tweens they start then finish two steps later,
    // so the ten steps leave plenty of room.
    RunSteps(10);
    EXPECT_EQ(finished, 2 * kCount);
    for (float value : holder.many) {
        ASSERT_EQ(value, 1.f);
    }
    EXPECT_EQ(holder.values[0], 1.f);
    EXPECT_EQ(holder.values[1], 1.f);
    EXPECT_EQ(holder.values[2], 1.f);
    EXPECT_EQ(events, std::vector<std::string>{"sequence@4"});
    // All records are given back, including those added while the pool was growing.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace sw
