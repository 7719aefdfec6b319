/*
 * Covers the level's life from its start to a win or loss, mostly on the shipped gameplay scene
 * through GameplayRun. Parameter tables drive the difficulty, the state transitions, the start tap
 * and the step to the next level, while single tests cover first launch, events, reports and
 * duplicates. The tests compare the manager's fields with the records in the engine log. Many of
 * them note the log's length before acting, so that records from the scene's start are not
 * counted.
 */
#include "flow/level_manager.hpp"

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "flow/settings.hpp"
#include "level_fixture.hpp"
#include "platform/engine.hpp"
#include "platform/singleton.hpp"

namespace sw {
namespace {

using fixture::CountRecords;
using fixture::FindRecord;
using fixture::GameplayRun;
using fixture::kNotFound;
using State = LevelManager::LevelState;
using nlohmann::json;

// One stored level and the setup expected from it. When gates is 0 the wires column is ignored,
// because ExpectRow then compares the wires with the gate count that was drawn.
struct DifficultyRow {
    int level;
    int gates;  // 0: drawn, 4 or 5, with one wire fewer
    int wires;
    int colors;
    float countdown;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the level in a failure
// instead of the raw bytes of the row.
void PrintTo(const DifficultyRow& row, std::ostream* out) {
    *out << "level " << row.level;
}

class DifficultyTest : public ::testing::TestWithParam<DifficultyRow> {
protected:
    // Checks the manager's fields and the record the start wrote, with the replay bonus.
    static void ExpectRow(const GameplayRun& run, float bonus, std::set<int>& gatesSeen) {
        const DifficultyRow& row = GetParam();
        const LevelManager& level = run.level();
        const json record = run.LastOfType("level");
        EXPECT_EQ(record["level"], row.level);
        EXPECT_EQ(level.currentLevel, row.level);
        // A drawn row accepts two pairs of gates and wires: 4 with 3, or 5 with 4.
        if (row.gates == 0) {
            EXPECT_TRUE(level.noOfGates == 4 || level.noOfGates == 5) << level.noOfGates;
            EXPECT_EQ(level.noOfWires, level.noOfGates - 1);
        } else {
            EXPECT_EQ(level.noOfGates, row.gates);
            EXPECT_EQ(level.noOfWires, row.wires);
        }
        EXPECT_EQ(level.noOfDifferentWires, row.colors);
        // The bonus is 0 on the first start and 2 on a replay, so level 4 must show 20 and then
        // 22.
        EXPECT_FLOAT_EQ(level.countdownStartTime, row.countdown + bonus);
        EXPECT_EQ(record["gates"], level.noOfGates);
        EXPECT_EQ(record["wires"], level.noOfWires);
        EXPECT_EQ(record["colors"], level.noOfDifferentWires);
        EXPECT_FLOAT_EQ(record["countdown"].get<float>(), level.countdownStartTime);
        // Collected over the seeds, so the caller can check that both possible gate counts really
        // occur.
        gatesSeen.insert(level.noOfGates);
    }
};

// A lost level replays with 2 s more, and only 2 s however often it is lost again.
TEST_P(DifficultyTest, TableValueThenTwoSecondsMoreOnEveryReplay) {
    const DifficultyRow& row = GetParam();
    // A fixed row gives the same numbers for whatever seed, so one run is enough. A drawn row gets
    // twelve seeds to let both 4 and 5 gates appear.
    const int seeds = row.gates == 0 ? 12 : 1;
    std::set<int> gatesSeen;
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameplayRun run(static_cast<uint64_t>(seed), row.level);
        ExpectRow(run, 0.f, gatesSeen);
        // Two replays are needed to catch a bonus that adds up: level 1 must go 25, 27, 27 and not
        // 25, 27, 29.
        for (int replay = 0; replay < 2; ++replay) {
            run.level().LoseGame();
            run.Reload();
            ExpectRow(run, 2.f, gatesSeen);
        }
    }
    if (row.gates == 0) {
        EXPECT_EQ(gatesSeen, (std::set<int>{4, 5}));
    }
}

// Levels 1 to 5 have fixed setups. The countdowns of the drawn rows follow 20 minus half the
// level, held between 15 and 25: level 7 gives 16.5 and level -3 gives 21.5, while level 12 would
// give 14 and is held at 15, and level -11 would give 25.5 and is held at 25. The two int limits
// check that the arithmetic does not overflow on the way.
constexpr DifficultyRow kDifficulty[] = {
    {1, 1, 1, 1, 25.f},
    {2, 2, 2, 1, 25.f},
    {3, 3, 2, 1, 25.f},
    {4, 4, 3, 2, 20.f},
    {5, 4, 3, 3, 20.f},
    {6, 0, 0, 2, 17.f},
    {7, 0, 0, 2, 16.5f},
    {9, 0, 0, 2, 15.5f},
    {10, 0, 0, 2, 15.f},
    {12, 0, 0, 2, 15.f},
    {0, 0, 0, 2, 20.f},
    {-3, 0, 0, 2, 21.5f},
    {-4, 0, 0, 2, 22.f},
    {INT_MAX, 0, 0, 2, 15.f},
    // A stored level far below 0 gets no longer than the longest table countdown: beyond it
    // the bomb's speed-up made the first frame explode it, a level nobody could win.
    {-10, 0, 0, 2, 25.f},
    {-11, 0, 0, 2, 25.f},
    {-100000, 0, 0, 2, 25.f},
    {INT_MIN, 0, 0, 2, 25.f},
};

// GoogleTest allows only letters, digits and underscores in these names, so the minus sign is
// spelled out: -4 becomes Minus4.
std::string DifficultyName(const ::testing::TestParamInfo<DifficultyRow>& info) {
    const int level = info.param.level;
    // Widened before the negation, because the positive counterpart of INT_MIN does not fit in an
    // int.
    return level < 0 ? "Minus" + std::to_string(-static_cast<int64_t>(level))
                     : std::to_string(level);
}

INSTANTIATE_TEST_SUITE_P(Levels, DifficultyTest, ::testing::ValuesIn(kDifficulty), DifficultyName);

TEST(LevelManagerTest, FirstLaunchStoresLevelOneAndPlaysIt) {
    GameplayRun run;
    const std::vector<json> records = run.Records();
    const size_t stored = FindRecord(records, {{"type", "prefs"}, {"key", kLevelCountKey}});
    ASSERT_NE(stored, kNotFound);
    EXPECT_EQ(records[stored]["value"], 1);
    // The level number must be stored before the level is set up and recorded.
    EXPECT_LT(stored, FindRecord(records, {{"type", "level"}}));
    // With exceptions turned off, text that is not valid JSON yields a discarded value, so the
    // assertion below reports it instead of a throw ending the test. Reading the storage itself
    // shows that the value got past the prefs object.
    const json saved = json::parse(run.storage.stored.value_or(""), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved[kLevelCountKey], 1);
    EXPECT_TRUE(fixture::Matches(
        run.LastOfType("level"),
        {{"level", 1}, {"gates", 1}, {"wires", 1}, {"colors", 1}, {"countdown", 25}}));
    EXPECT_EQ(run.level().state, State::Intro);
    EXPECT_EQ(CountRecords(
                  records,
                  {{"type", "analytics"}, {"event", "level_start"}, {"level", 1}, {"attempt", 1}}),
              1u);
}

// TransitionName uses these values as indexes into its list of names, so a new or moved entry must
// be matched there.
enum class Request { Tap, EnterLevelEnd, Win, Lose };

// One request made in one state, and whether the manager must honour it.
struct TransitionCase {
    State from;
    Request request;
    bool allowed;
};

void PrintTo(const TransitionCase& c, std::ostream* out) {
    *out << LevelStateName(c.from) << " request " << static_cast<int>(c.request);
}

// The state a request leads to when it is allowed, whatever the starting state. The return after
// the switch serves only values outside the enumerators.
State Target(Request request) {
    switch (request) {
        case Request::Tap:
            return State::Playing;
        case Request::EnterLevelEnd:
            return State::LevelEnd;
        case Request::Win:
            return State::Won;
        case Request::Lose:
            return State::Lost;
    }
    return State::Intro;
}

// The event's name as it stands in the log's event records, so each string must match the logged
// text exactly.
const char* EventOf(Request request) {
    switch (request) {
        case Request::Tap:
            return "GameStartedEvent";
        case Request::EnterLevelEnd:
            return "LevelEndEnteredEvent";
        case Request::Win:
            return "GameWonEvent";
        case Request::Lose:
            return "GameLostEvent";
    }
    return "";
}

// A tap travels through the input and needs a whole frame, while the other requests call the
// manager directly and step no frame.
void Apply(GameplayRun& run, Request request) {
    switch (request) {
        case Request::Tap:
            run.Tap();
            break;
        case Request::EnterLevelEnd:
            run.level().EnterLevelEnd();
            break;
        case Request::Win:
            run.level().WinGame();
            break;
        case Request::Lose:
            run.level().LoseGame();
            break;
    }
}

// The ordinary road to each state.
void Reach(GameplayRun& run, State state) {
    if (state != State::Intro) {
        run.Tap();
    }
    switch (state) {
        case State::LevelEnd:
            run.level().EnterLevelEnd();
            break;
        case State::Won:
            run.level().WinGame();
            break;
        case State::Lost:
            run.level().LoseGame();
            break;
        // Nothing is left to do for Intro, and for Playing the tap above was already enough.
        default:
            break;
    }
}

class TransitionTest : public ::testing::TestWithParam<TransitionCase> {};

// Brings a fresh run to the starting state, makes the request and judges it by the state and by
// the records logged since. An allowed request must leave one state record and its own event once;
// a refused one must leave neither kind of record.
TEST_P(TransitionTest, RaisesItsEventBeforeTheStateChangeOrNothingWhenRefused) {
    const TransitionCase& c = GetParam();
    GameplayRun run(3, 4);
    Reach(run, c.from);
    // If the road to the starting state failed, the rest would test a different transition, so the
    // test stops here.
    ASSERT_EQ(run.level().state, c.from);
    // Reach has already logged events and state changes of its own; searches that begin at this
    // position skip them.
    const size_t before = run.engine.log.Lines().size();

    Apply(run, c.request);

    const std::vector<json> records = run.Records();
    if (!c.allowed) {
        EXPECT_EQ(run.level().state, c.from);
        EXPECT_EQ(CountRecords(records, {{"type", "event"}}, before), 0u);
        EXPECT_EQ(CountRecords(records, {{"type", "state"}}, before), 0u);
        return;
    }
    EXPECT_EQ(run.level().state, Target(c.request));
    EXPECT_EQ(CountRecords(records, {{"type", "event"}, {"name", EventOf(c.request)}}, before), 1u);
    EXPECT_EQ(CountRecords(records, {{"type", "state"}}, before), 1u);
    const size_t event =
        FindRecord(records, {{"type", "event"}, {"name", EventOf(c.request)}}, before);
    const size_t state = FindRecord(records,
                                    {{"type", "state"},
                                     {"from", LevelStateName(c.from)},
                                     {"to", LevelStateName(Target(c.request))}},
                                    before);
    // Both positions must be real before they are compared, since kNotFound would otherwise enter
    // the comparison as if it were a position.
    ASSERT_NE(event, kNotFound);
    ASSERT_NE(state, kNotFound);
    EXPECT_LT(event, state);
}

// The full grid of five states and four requests. A tap counts only in Intro and the level end is
// entered only from Playing, whereas a win or loss is accepted from Intro, Playing and LevelEnd
// alike. Won and Lost are final and refuse everything.
constexpr TransitionCase kTransitions[] = {
    {State::Intro, Request::Tap, true},     {State::Intro, Request::EnterLevelEnd, false},
    {State::Intro, Request::Win, true},     {State::Intro, Request::Lose, true},
    {State::Playing, Request::Tap, false},  {State::Playing, Request::EnterLevelEnd, true},
    {State::Playing, Request::Win, true},   {State::Playing, Request::Lose, true},
    {State::LevelEnd, Request::Tap, false}, {State::LevelEnd, Request::EnterLevelEnd, false},
    {State::LevelEnd, Request::Win, true},  {State::LevelEnd, Request::Lose, true},
    {State::Won, Request::Tap, false},      {State::Won, Request::EnterLevelEnd, false},
    {State::Won, Request::Win, false},      {State::Won, Request::Lose, false},
    {State::Lost, Request::Tap, false},     {State::Lost, Request::EnterLevelEnd, false},
    {State::Lost, Request::Win, false},     {State::Lost, Request::Lose, false},
};

// Joins the state's name and the request with an underscore. Since no pair occurs twice in the
// table, the names are unique, as GoogleTest requires.
std::string TransitionName(const ::testing::TestParamInfo<TransitionCase>& info) {
    static const char* const kRequests[] = {"Tap", "EnterLevelEnd", "Win", "Lose"};
    return std::string(LevelStateName(info.param.from)) + "_" +
           kRequests[static_cast<int>(info.param.request)];
}

INSTANTIATE_TEST_SUITE_P(FromEachState, TransitionTest, ::testing::ValuesIn(kTransitions),
                         TransitionName);

TEST(LevelManagerTest, SubscribersStillReadThePreviousState) {
    GameplayRun run;
    LevelManager& level = run.level();
    std::vector<State> seen;
    std::vector<State>* log = &seen;
    // The handler looks the manager up again when the event fires, so it records the state that
    // other code would see at that moment.
    level.GameStartedEvent.Subscribe(
        level, [log, &run] { log->push_back(LevelManager::Instance(run.engine).state); });
    level.LevelEndEnteredEvent().Subscribe(
        level, [log, &run] { log->push_back(LevelManager::Instance(run.engine).state); });
    level.GameWonEvent().Subscribe(
        level, [log, &run] { log->push_back(LevelManager::Instance(run.engine).state); });

    run.Tap();
    level.EnterLevelEnd();
    level.WinGame();

    // The list runs one step behind the requests: the tap is seen in Intro, the level end in
    // Playing and the win in LevelEnd. Won never appears, because it is set only after the event.
    EXPECT_EQ(seen, (std::vector<State>{State::Intro, State::Playing, State::LevelEnd}));
}

// A press at height y, in pixels up from the bottom, on a screen of the given height, and whether
// it must start the run.
struct TapCase {
    int screenHeight;
    float y;
    bool starts;
};

void PrintTo(const TapCase& c, std::ostream* out) {
    *out << "y " << c.y << " of " << c.screenHeight;
}

class TapTest : public ::testing::TestWithParam<TapCase> {};

// Only the lower 70 % of the screen starts the run; the line itself belongs to the top.
TEST_P(TapTest, StartsOnlyBelowSeventyPercentOfTheHeight) {
    const TapCase& c = GetParam();
    GameplayRun run;
    // Set after the scene's start frame, so the limit must follow the height passed with the frame
    // of the press, not one remembered from the start.
    run.screenHeight = c.screenHeight;
    run.PressAt(c.y);
    EXPECT_EQ(run.level().state, c.starts ? State::Playing : State::Intro);
}

// The limits are 0.7 times the height: 1344 of 1920, 700 of 1000 and 1638 of 2340. For each height
// the limit itself is refused and one pixel lower is accepted, which pins the comparison as
// strict.
constexpr TapCase kTaps[] = {
    {1920, 1344.f, false}, {1920, 1343.f, true}, {1920, 1345.f, false}, {1920, 0.f, true},
    {1000, 700.f, false},  {1000, 699.f, true},  {2340, 1638.f, false}, {2340, 1637.f, true},
};

INSTANTIATE_TEST_SUITE_P(Heights, TapTest, ::testing::ValuesIn(kTaps));

// The press lands too high to start the run, and the pointer then slides down to a height where a
// fresh press would start it. Only the press itself may count, not the held button.
TEST(LevelManagerTest, HoldingThePointerDownIntoTheStartAreaIsNoTap) {
    GameplayRun run;
    run.PressAt(1800.f);
    // This frame is put together by hand, because PressAt would send a second press.
    run.engine.input.BeginFrame(fixture::kScreenWidth, fixture::kScreenHeight);
    run.engine.input.PointerMove({540.f, 300.f});
    run.engine.Frame(fixture::kFrame);
    // Shows that the pointer is still held, so the refusal below is not merely due to a release.
    EXPECT_TRUE(run.engine.input.GetMouseButton());
    EXPECT_EQ(run.level().state, State::Intro);
}

TEST(LevelManagerTest, LossArmsTheReplayAndReportsTheFail) {
    GameplayRun run(1, 3);
    // A value unlike the first attempt's 1 shows that the report takes its number from Settings.
    Settings::Instance(run.engine).attemptNum = 2;
    const size_t before = run.engine.log.Lines().size();

    run.level().LoseGame();

    EXPECT_TRUE(Settings::Instance(run.engine).shouldLoadPreviousSetup);
    const std::vector<json> records = run.Records();
    EXPECT_EQ(
        CountRecords(records,
                     {{"type", "analytics"}, {"event", "level_fail"}, {"level", 3}, {"attempt", 2}},
                     before),
        1u);
    EXPECT_EQ(CountRecords(records, {{"type", "haptic"}, {"kind", "failure"}}, before), 1u);
    EXPECT_EQ(CountRecords(records, {{"type", "haptic"}, {"kind", "success"}}, before), 0u);
}

TEST(LevelManagerTest, WinClearsTheReplayWithoutAnAnalyticsReport) {
    GameplayRun run(1, 3);
    // Set beforehand, so that the win has something to clear.
    Settings::Instance(run.engine).shouldLoadPreviousSetup = true;
    const size_t before = run.engine.log.Lines().size();

    run.level().WinGame();

    EXPECT_FALSE(Settings::Instance(run.engine).shouldLoadPreviousSetup);
    const std::vector<json> records = run.Records();
    EXPECT_EQ(CountRecords(records, {{"type", "haptic"}, {"kind", "success"}}, before), 1u);
    EXPECT_EQ(CountRecords(records, {{"type", "haptic"}, {"kind", "failure"}}, before), 0u);
    // The completed level is reported by LevelPassed, so a report here as well would count the win
    // twice.
    EXPECT_EQ(CountRecords(records, {{"type", "analytics"}}, before), 0u);
}

struct PassCase {
    int level;
    int stored;
};

void PrintTo(const PassCase& c, std::ostream* out) {
    *out << "level " << c.level;
}

class LevelPassedTest : public ::testing::TestWithParam<PassCase> {};

// Calls LevelPassed directly, without winning first. The report must carry the level just
// finished, so it has to come before the write of the next number.
TEST_P(LevelPassedTest, ReportsTheCompleteThenStoresTheNextLevel) {
    const PassCase& c = GetParam();
    GameplayRun run(1, c.level);
    Settings::Instance(run.engine).attemptNum = 3;
    const size_t before = run.engine.log.Lines().size();

    run.level().LevelPassed();

    const std::vector<json> records = run.Records();
    const size_t complete = FindRecord(
        records,
        {{"type", "analytics"}, {"event", "level_complete"}, {"level", c.level}, {"attempt", 3}},
        before);
    const size_t stored = FindRecord(records, {{"type", "prefs"}, {"key", kLevelCountKey}}, before);
    ASSERT_NE(complete, kNotFound);
    ASSERT_NE(stored, kNotFound);
    EXPECT_LT(complete, stored);
    EXPECT_EQ(records[stored]["value"], c.stored);
    EXPECT_EQ(run.engine.prefs.GetInt(kLevelCountKey), c.stored);
}

// The next level is the stored one plus one, also for 0 and below. At INT_MAX the number stays
// where it is instead of overflowing.
constexpr PassCase kPasses[] = {
    {1, 2}, {3, 4}, {0, 1}, {-4, -3}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX},
};

INSTANTIATE_TEST_SUITE_P(Levels, LevelPassedTest, ::testing::ValuesIn(kPasses));

TEST(LevelManagerTest, ASecondManagerDestroysItself) {
    GameplayRun run;
    LevelManager& first = run.level();
    Ref<LevelManager> second;
    // The duplicate is created during a frame's updates and must be gone once that frame has
    // ended, leaving the first manager as the instance.
    run.InFrame([&second, &run] {
        second = &run.engine.CreateGameObject("LevelManager").AddComponent<LevelManager>();
    });
    EXPECT_FALSE(second);
    EXPECT_EQ(FindInstance<LevelManager>(run.engine), &first);
}

// Without a spawner there is no track, but the level still starts and waits for the tap.
TEST(LevelManagerTest, StartsWithoutASpawner) {
    // The shipped scene brings a spawner, so this engine is assembled by hand from the two
    // components the level start is given here.
    MemoryPrefsStorage storage;
    Engine engine(1, storage);
    engine.CreateGameObject("Settings").AddComponent<Settings>();
    LevelManager& level = engine.CreateGameObject("LevelManager").AddComponent<LevelManager>();
    engine.Frame(fixture::kFrame);

    EXPECT_EQ(level.state, State::Intro);
    EXPECT_TRUE(engine.log.OfType("layout").empty());
    EXPECT_EQ(engine.log.OfType("level").size(), 1u);
    const auto analytics = engine.log.OfType("analytics");
    // Other analytics events may be in the log too, so only the level start is counted.
    EXPECT_EQ(std::count_if(analytics.begin(), analytics.end(),
                            [](const auto& e) { return e["event"] == "level_start"; }),
              1);
}

}  // namespace
}  // namespace sw
