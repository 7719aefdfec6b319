/*
 * Follows the bomb from its countdown to an explosion or a defusal. Most tests start a run in a
 * RunScene, write the remaining time or set a state directly, and step frames; the outcome is read
 * from the bomb, from the level's state and from the records the engine logs. The bomb and the
 * level drive each other: the bomb's explosion loses the level, while the level's defusal, end and
 * loss change the bomb. The last test runs the game's own binary and reads the same story from its
 * event log.
 */
#include "bomb/bomb.hpp"

#include <stdlib.h>  // mkdtemp

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "../runner/run_fixture.hpp"
#include "bomb/text_feedback.hpp"
#include "platform/engine.hpp"
#include "platform/physics.hpp"
#include "support/level_bench.hpp"

namespace sw {
namespace {

using run_testing::kFrame;
using run_testing::kStep;
using run_testing::RunScene;
using State = Bomb::State;

constexpr float kEps = 1e-4f;
// Seconds from entering WillExplode to the lost level, or 69 frames at 60 a second; the scene test
// and the headless run both use it.
constexpr double kExplodeDelay = 1.15;

// Returns a copy, so a text kept from before a call can be compared with the one after it.
std::string Shown(const Bomb& bomb) {
    return std::string(bomb.timeTextMesh->text());
}

// Null when no feedback has been spawned, which some cases expect.
GameObject* FeedbackClone(const RunScene& run) {
    return run.engine.Find("TimeFeedback(Clone)");
}

struct RateCase {
    float remaining;
    // The expected rate itself, already squared. For 10 seconds left it is 0.93 + 0.4 × 1.07 =
    // 1.358, and squared 1.844164.
    float rateSquared;
};

class BombRateTest : public ::testing::TestWithParam<RateCase> {};

// Shown seconds per real second: (0.93 + remaining / 25 × 1.07)².
TEST_P(BombRateTest, CountsDownFasterWithMoreTimeLeft) {
    RunScene run;
    run.StartRun();
    Bomb& bomb = run.bomb();
    ASSERT_EQ(bomb.state, State::Countdown);
    bomb.remainingTime = GetParam().remaining;
    run.Step();
    // One frame's loss divided by the frame's length gives the rate: from 25 the clock drops by
    // 4/60, about 0.067. The row for 0 shows that the clock keeps its slowest rate there and does
    // not stop.
    EXPECT_NEAR((GetParam().remaining - bomb.remainingTime) / kStep, GetParam().rateSquared, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Remaining, BombRateTest,
                         ::testing::Values(RateCase{25.f, 4.f}, RateCase{10.f, 1.844164f},
                                           RateCase{5.f, 1.308736f}, RateCase{0.f, 0.8649f}));

struct RunOutCase {
    float from;
    double seconds;
};

class BombRunOutTest : public ::testing::TestWithParam<RunOutCase> {};

TEST_P(BombRunOutTest, RunsOutInAboutTheTimeTheRateGives) {
    RunScene run;
    run.StartRun();
    Bomb& bomb = run.bomb();
    bomb.remainingTime = GetParam().from;
    int frames = 0;
    // The cap of 3600 frames, a minute, turns a countdown that never ends into a failure and not a
    // hang.
    while (bomb.state == State::Countdown && frames < 60 * 60) {
        run.Step();
        ++frames;
    }
    EXPECT_EQ(bomb.state, State::WillExplode);
    EXPECT_NEAR(frames * kFrame, GetParam().seconds, 0.05);
}

// The seconds come from integrating the inverse of the rate: (1/0.93 - 1/(0.93 + 0.0428 × from)) /
// 0.0428. From 25 that is (1.0753 - 0.5) / 0.0428, about 13.44, so 25 shown seconds last little
// more than half as long.
INSTANTIATE_TEST_SUITE_P(From, BombRunOutTest,
                         ::testing::Values(RunOutCase{25.f, 13.44}, RunOutCase{20.f, 12.04},
                                           RunOutCase{10.f, 7.92}));

TEST(BombTest, StartsFromTheLevelCountdownButNeverBelowTenSeconds) {
    struct Case {
        float countdown;
        float start;
        const char* shown;
    };
    // The bomb takes one countdown step as it starts, so it shows a shade less.
    const Case cases[] = {
        {8.f, 10.f, "10"}, {10.f, 10.f, "10"}, {12.5f, 12.5f, "12"}, {25.f, 25.f, "25"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countdown);
        MemoryPrefsStorage storage;
        Engine engine(3, storage);
        {
            // The level is built and stepped without a bomb first, so its countdown can be set
            // before the bomb starts and reads it.
            Engine::BuildBatch batch(engine);
            support::BuildLevelBench(engine);
        }
        engine.Frame(kFrame);
        LevelManager::Instance(engine).countdownStartTime = c.countdown;
        {
            Engine::BuildBatch batch(engine);
            content::BuildRunnerRig(engine);
        }
        engine.Frame(kFrame);
        const Bomb& bomb = *engine.FindObjectOfType<Bomb>();
        EXPECT_EQ(bomb.state, State::Idle);
        // The tolerance covers the largest first step, 4/60 or about 0.067 at 25 seconds; the
        // check below makes sure the step was taken at all.
        EXPECT_NEAR(bomb.remainingTime, c.start, 0.07f);
        EXPECT_LT(bomb.remainingTime, c.start);
        // The 12.5 row would lie on the rounding edge, but the first step brings it to about
        // 12.46, so it shows 12.
        EXPECT_EQ(Shown(bomb), c.shown);
    }
}

TEST(BombTest, ShowsWholeSecondsRoundedToTheNearest) {
    RunScene run;
    Bomb& bomb = run.bomb();
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {{12.4f, "12"}, {12.6f, "13"}, {0.3f, "0"}, {0.7f, "1"}, {30.f, "30"}};
    for (const auto& c : cases) {
        // Before the run the bomb stands still, and adding time refreshes the display.
        bomb.remainingTime = c.seconds - 1.f;
        // Writing the field alone leaves the old text up; the call brings the time back to the
        // wanted value and redraws it.
        bomb.AddTime(1.f);
        EXPECT_EQ(Shown(bomb), c.shown) << c.seconds;
    }
}

// One AddTime call: the state and time before it, and the time, display and feedback after it.
struct AddTimeCase {
    // Becomes part of the GoogleTest name, so it may hold only letters, digits and underscores.
    const char* name;
    bool defused;
    float remaining;
    float amount;
    float remainingAfter;
    const char* shown;     // the display afterwards, nullptr when left alone
    const char* feedback;  // the feedback's text, nullptr when none appears
};

class BombAddTimeTest : public ::testing::TestWithParam<AddTimeCase> {};

TEST_P(BombAddTimeTest, AddsTimeWithFeedbackButTakesNoneAfterDefusal) {
    const AddTimeCase& c = GetParam();
    RunScene run;
    run.StartRun();
    Bomb& bomb = run.bomb();
    if (c.defused) {
        // Raising the event stands in for cutting the wires; the bomb changes its state while the
        // event is raised.
        run.level().BombDefusedEvent.Raise();
        ASSERT_EQ(bomb.state, State::Defused);
    }
    // Written last, and no frame runs before the checks, so the countdown takes nothing from it.
    bomb.remainingTime = c.remaining;
    const std::string shownBefore = Shown(bomb);

    bomb.AddTime(c.amount);
    EXPECT_NEAR(bomb.remainingTime, c.remainingAfter, kEps);
    EXPECT_EQ(Shown(bomb), c.shown ? c.shown : shownBefore);
    GameObject* clone = FeedbackClone(run);
    if (c.feedback == nullptr) {
        EXPECT_EQ(clone, nullptr);
        return;
    }
    ASSERT_NE(clone, nullptr);
    // It rides along with the runner, beside the bomb: where it was cloned, or pushed farther
    // out along x, clear of the countdown's plate.
    EXPECT_EQ(clone->transform().parent(), &run.runner());
    // The feedback starts one unit to the side and one along z in world space; only x may grow
    // from there, by less than 1.5.
    const glm::vec3 beside = bomb.transform().position() + glm::vec3(1.f, 0.f, 1.f);
    const glm::vec3 at = clone->transform().position();
    EXPECT_NEAR(at.y, beside.y, kEps);
    EXPECT_NEAR(at.z, beside.z, kEps);
    EXPECT_GE(at.x, beside.x - kEps);
    EXPECT_LT(at.x, beside.x + 1.5f);
    const TextFeedback& feedback = *clone->GetComponentInChildren<TextFeedback>();
    EXPECT_EQ(std::string(feedback.feedbackText->text()), c.feedback);
    const GameSettings& settings = *Settings::s(run.engine);
    // A plain "0" has no plus sign and so takes the negative colour.
    EXPECT_EQ(feedback.feedbackText->color,
              c.feedback[0] == '+' ? settings.positiveTextColor : settings.negativeTextColor);
}

// The feedback shows the amount asked for, not the change made: taking 3 from 2 stops at 0 but
// still reads "-3". It is rounded apart from the clock, so 9.4 + 2.5 shows 12 and "+3". An amount
// of -0.4 rounds to zero and has to lose its sign. After a defusal zero and negative amounts do
// nothing, while positive ones still count.
INSTANTIATE_TEST_SUITE_P(
    Amounts, BombAddTimeTest,
    ::testing::Values(
        AddTimeCase{"PickupAddsAndRoundsItsFeedback", false, 9.4f, 2.5f, 11.9f, "12", "+3"},
        AddTimeCase{"PenaltyTakes", false, 5.f, -2.f, 3.f, "3", "-2"},
        AddTimeCase{"PenaltyStopsAtZero", false, 2.f, -3.f, 0.f, "0", "-3"},
        AddTimeCase{"ZeroShowsAZero", false, 4.f, 0.f, 4.f, "4", "0"},
        AddTimeCase{"SmallPenaltyShowsAZeroNotMinusZero", false, 4.f, -0.4f, 3.6f, "4", "0"},
        AddTimeCase{"PenaltyAfterDefusalIsIgnored", true, 5.f, -2.f, 5.f, nullptr, nullptr},
        AddTimeCase{"ZeroAfterDefusalIsIgnored", true, 5.f, 0.f, 5.f, nullptr, nullptr},
        AddTimeCase{"TimeAfterDefusalIsStillAdded", true, 5.f, 2.f, 7.f, "7", "+2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BombTest, APenaltyThatEmptiesTheClockSetsItOffOnTheNextFrame) {
    RunScene run;
    run.StartRun();
    Bomb& bomb = run.bomb();
    bomb.remainingTime = 2.f;
    bomb.AddTime(-3.f);
    EXPECT_EQ(bomb.remainingTime, 0.f);
    // AddTime stops at zero and leaves the state alone; it is the next frame's countdown that
    // finds the time used up.
    EXPECT_EQ(bomb.state, State::Countdown);
    run.Step();
    EXPECT_EQ(bomb.state, State::WillExplode);
    EXPECT_EQ(run.Count({{"type", "event"}, {"name", "BombWillExplodeEvent"}}), 1u);
    // That frame still subtracts its step, about 0.014, and the display must show this as "0"
    // without a minus sign.
    EXPECT_LT(bomb.remainingTime, 0.f);
    EXPECT_EQ(Shown(bomb), "0");
}

// The limit is strict: 0.6 is cut to 0.1, while exactly 0.5 stays as it is.
TEST(BombTest, AboutToExplodeCutsAnyTimeAboveHalfASecondToATenth) {
    const struct {
        float remaining;
        float after;
    } cases[] = {{6.f, 0.1f}, {0.6f, 0.1f}, {0.5f, 0.5f}, {0.3f, 0.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remaining);
        RunScene run;
        run.StartRun();
        run.bomb().remainingTime = c.remaining;
        run.bomb().SetState(State::WillExplode);
        EXPECT_FLOAT_EQ(run.bomb().remainingTime, c.after);
    }
}

TEST(BombTest, ExplodesOnceAndLosesTheLevelOneAndAQuarterSecondsAfterItsTimeIsUp) {
    RunScene run;
    run.StartRun();
    Bomb& bomb = run.bomb();
    bomb.SetState(State::WillExplode);
    const int64_t set = run.engine.time.frameCount;
    run.Step();
    // Setting the state it already has must not raise the event, log the state or start the delay
    // a second time.
    bomb.SetState(State::WillExplode);
    EXPECT_EQ(run.Count({{"type", "event"}, {"name", "BombWillExplodeEvent"}}), 1u);
    EXPECT_EQ(run.Count({{"type", "bomb"}, {"state", "WillExplode"}}), 1u);

    // Read before the wait, so the blast check below also requires that the bomb does not travel
    // until it goes off.
    const glm::vec3 at = bomb.transform().position();
    // Two seconds at most, so a bomb that never explodes fails the assertion below.
    while (run.level().state != LevelManager::LevelState::Lost &&
           run.engine.time.frameCount < set + 120) {
        run.Step();
    }
    ASSERT_EQ(run.level().state, LevelManager::LevelState::Lost);
    EXPECT_NEAR((run.engine.time.frameCount - set) * kFrame, kExplodeDelay, kFrame + 1e-6);
    EXPECT_FALSE(bomb.gameObject().activeSelf());
    GameObject* blast = run.engine.Find("Explosion(Clone)");
    ASSERT_NE(blast, nullptr);
    EXPECT_NEAR(glm::distance(blast->transform().position(), at), 0.f, kEps);

    // Time enough for a second explosion to show up if the repeated SetState had set one going.
    run.StepSeconds(2.0);
    EXPECT_EQ(run.Count({{"type", "explosion"}}), 1u);
    EXPECT_EQ(run.Count({{"type", "event"}, {"name", "GameLostEvent"}}), 1u);
}

// The second call changes nothing because the state is the same; going back to Countdown and in
// again counts as a new stay, which makes two warnings.
TEST(BombTest, EachStayAboutToExplodeWarnsOnce) {
    RunScene run;
    run.StartRun();
    Bomb& bomb = run.bomb();
    bomb.SetState(State::WillExplode);
    bomb.SetState(State::WillExplode);
    bomb.SetState(State::Countdown);
    bomb.SetState(State::WillExplode);
    EXPECT_EQ(run.Count({{"type", "event"}, {"name", "BombWillExplodeEvent"}}), 2u);
}

TEST(BombTest, AnExplosionAfterAWinDoesNotLoseTheLevel) {
    RunScene run;
    run.StartRun();
    run.level().EnterLevelEnd();
    run.level().WinGame();
    // Called directly, without the delay. On a won level it must neither lose the level, put the
    // bomb away nor stop the runner.
    run.bomb().Explode();
    run.Step();
    EXPECT_EQ(run.level().state, LevelManager::LevelState::Won);
    EXPECT_EQ(run.Count({{"type", "event"}, {"name", "GameLostEvent"}}), 0u);
    EXPECT_TRUE(run.bomb().gameObject().activeSelf());
    EXPECT_FALSE(run.movement().isStopped);
}

TEST(BombTest, ConfettiGoesOffOnceForTwoDefusals) {
    RunScene run;
    run.StartRun();
    Bomb& bomb = run.bomb();
    ASSERT_EQ(bomb.confetti.size(), 2u);
    for (const Ref<GameObject>& effect : bomb.confetti) {
        ASSERT_FALSE(effect->activeSelf());
    }
    run.level().BombDefusedEvent.Raise();
    for (const Ref<GameObject>& effect : bomb.confetti) {
        EXPECT_TRUE(effect->activeSelf());
        // Switched off by hand, so that a second defusal that set the confetti off again would be
        // seen.
        effect->SetActive(false);
    }
    run.Step();
    run.level().BombDefusedEvent.Raise();
    for (const Ref<GameObject>& effect : bomb.confetti) {
        EXPECT_FALSE(effect->activeSelf());
    }
    EXPECT_EQ(run.Count({{"type", "bomb"}, {"state", "Defused"}}), 1u);
    // Still running: the bomb stays in the runner's hands.
    EXPECT_TRUE(bomb.transform().IsChildOf(run.runner()));
}

// Counts the bodies on the bomb's own object, because a second drop would add another one that a
// simple lookup could miss.
size_t RigidbodyCount(const Bomb& bomb) {
    std::vector<Rigidbody*> bodies;
    bomb.gameObject().GetComponents(bodies);
    return bodies.size();
}

// The drop needs both a defusal and the level end, in either order; whichever comes second lets
// the bomb go. Until then it has no body and stays with the runner.
TEST(BombTest, ADefusedBombDropsOnceAtTheLevelEndAndFallsOntoTheTrack) {
    for (const bool defuseWhileRunning : {true, false}) {
        SCOPED_TRACE(defuseWhileRunning ? "defused while running" : "defused at the level end");
        RunScene run;
        run.StartRun();
        run.Steps(20);
        Bomb& bomb = run.bomb();
        const glm::vec3 held = bomb.transform().position();
        if (defuseWhileRunning) {
            run.level().BombDefusedEvent.Raise();
            EXPECT_EQ(RigidbodyCount(bomb), 0u);
            run.level().EnterLevelEnd();
        } else {
            run.level().EnterLevelEnd();
            EXPECT_EQ(RigidbodyCount(bomb), 0u);
            run.level().BombDefusedEvent.Raise();
        }
        EXPECT_EQ(bomb.transform().parent(), nullptr);
        EXPECT_EQ(RigidbodyCount(bomb), 1u);
        // Letting go of the parent must keep the world position, or the bomb would jump before it
        // falls.
        EXPECT_NEAR(glm::distance(bomb.transform().position(), held), 0.f, kEps);

        run.StepSeconds(2.0);
        const glm::vec3 landed = bomb.transform().position();
        // It falls straight down and comes to rest at height 0.
        EXPECT_NEAR(landed.y, 0.f, kEps);
        EXPECT_NEAR(landed.x, held.x, kEps);
        EXPECT_NEAR(landed.z, held.z, kEps);

        // Entering Defused again after the drop must not add a second body.
        bomb.SetState(State::Countdown);
        bomb.SetState(State::Defused);
        EXPECT_EQ(RigidbodyCount(bomb), 1u);
    }
}

TEST(BombTest, ALossPutsTheBombAway) {
    RunScene run;
    run.StartRun();
    run.level().LoseGame();
    EXPECT_FALSE(run.bomb().gameObject().activeSelf());
}

// The two numbers are capped separately: 9 wires become 7, and four colours too many become the
// number in the settings. Zero stays zero.
TEST(BombTest, WiresAreCappedBySevenAndByTheColoursThereAre) {
    RunScene run;
    const int colours = static_cast<int>(Settings::s(run.engine)->colors.size());
    const struct {
        int wires, different;
        int expectedWires, expectedDifferent;
    } cases[] = {
        {3, 2, 3, 2}, {7, colours, 7, colours}, {9, colours + 4, 7, colours}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        run.level().noOfWires = c.wires;
        run.level().noOfDifferentWires = c.different;
        EXPECT_EQ(run.bomb().noOfWires(), c.expectedWires) << c.wires;
        EXPECT_EQ(run.bomb().noOfDifferentWires(), c.expectedDifferent) << c.different;
    }
}

// A fresh directory for one run's files, removed afterwards; empty when it could not be made.
struct ScratchDir {
    ScratchDir() {
        std::string pattern = ::testing::TempDir() + "snipwire_bomb_XXXXXX";
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer; the
        // path is kept only if the directory was made.
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~ScratchDir() {
        // With an error code the removal reports a failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

std::vector<nlohmann::json> ReadRecords(const std::string& path) {
    std::vector<nlohmann::json> records;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // The last argument turns parse exceptions off: a broken line becomes a discarded value,
        // which the test checks for. A file that cannot be opened gives no records.
        records.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return records;
}

// Seed 3 puts the first level's gate off the centre line, so a runner that is never steered
// keeps its bomb to the level end, where nobody cuts the wires.
TEST(BombTest, AnUnsteeredHeadlessRunEndsInTheExplosion) {
    ScratchDir scratch;
    ASSERT_FALSE(scratch.path.empty());
    const std::string& dir = scratch.path;
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // game starts.
    std::ofstream(dir + "/input.txt") << "0.5 tap 540 300\n";
    const std::string command =
        std::string(SNIPWIRE_BINARY) + " --headless --seed 3 --seconds 20 --prefs " + dir +
        "/prefs.json --events " + dir + "/log.jsonl --input " + dir + "/input.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::vector<nlohmann::json> records = ReadRecords(dir + "/log.jsonl");
    // Both point into the records, which are not changed afterwards. The last state is kept but
    // only the first WillExplode, since the delay runs from there to the loss.
    const nlohmann::json* lastState = nullptr;
    const nlohmann::json* willExplode = nullptr;
    for (const nlohmann::json& record : records) {
        ASSERT_FALSE(record.is_discarded());
        const std::string type = record.value("type", "");
        if (type == "state") {
            lastState = &record;
        }
        if (type == "bomb" && record.value("state", "") == "WillExplode" && !willExplode) {
            willExplode = &record;
        }
    }
    ASSERT_NE(lastState, nullptr);
    ASSERT_NE(willExplode, nullptr);
    EXPECT_EQ((*lastState)["to"], "Lost");
    const double delay = (*lastState)["t"].get<double>() - (*willExplode)["t"].get<double>();
    EXPECT_NEAR(delay, kExplodeDelay, kFrame + 1e-3);
}

}  // namespace
}  // namespace sw
