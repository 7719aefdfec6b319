/*
 * Checks the outside services started with the gameplay scene, and the pausing of the game while
 * something covers it. The first test reads the service calls from the log and makes sure that
 * reloads do not repeat them. The SocialServiceTest cases put a fake service into the engine
 * before the scene loads, steer its initialisation, and keep its hide callback to call later.
 * Hiding sets the time scale to 0 and showing sets it back to 1, which is what stops and restarts
 * the bomb's countdown.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "bomb/bomb.hpp"
#include "flow/game_manager.hpp"
#include "flow/settings.hpp"
#include "level_fixture.hpp"
#include "platform/attribution_agent.hpp"
#include "platform/engine.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

using fixture::GameplayRun;
using nlohmann::json;

// Reduces each service record to its name and call, so that whole lists can be compared without
// the other fields.
std::vector<json> Calls(const GameplayRun& run) {
    std::vector<json> calls;
    for (const json& record : run.engine.log.OfType("services")) {
        calls.push_back({{"name", record["name"]}, {"call", record["call"]}});
    }
    return calls;
}

TEST(StartUpServicesTest, StartInOrderOnceAcrossSceneLoads) {
    GameplayRun run;
    const std::vector<json> expected = {
        {{"name", "social"}, {"call", "init"}},
        {{"name", "social"}, {"call", "activate_app"}},
        {{"name", "analytics"}, {"call", "hide_debug_overlay"}},
        {{"name", "game_analytics"}, {"call", "initialize"}},
        {{"name", "attribution"}, {"call", "start"}},
    };
    EXPECT_EQ(Calls(run), expected);
    const std::vector<json> records = run.Records();
    EXPECT_EQ(fixture::CountRecords(records, {{"type", "analytics"}, {"event", "game_start"}}), 1u);

    // The attribution start is the last service call, so the last record holds its configuration.
    const json attribution = run.engine.log.OfType("services").back();
    EXPECT_EQ(attribution["environment"], "production");
    EXPECT_EQ(attribution["allowSuppressLogLevel"], true);
    EXPECT_EQ(attribution["logLevel"], static_cast<int>(AttributionConfig::LogLevel::Info));
    EXPECT_EQ(attribution["sendInBackground"], true);
    // The record holds true in this field, not the text of a token.
    EXPECT_EQ(attribution["token"], true);
    ASSERT_NE(run.engine.FindObjectOfType<AttributionAgent>(), nullptr);
    EXPECT_EQ(run.engine.FindObjectOfType<AttributionAgent>()->gameObject().name, "Attribution");

    run.Reload();
    run.Reload();
    // The list is the same after two reloads, so no service was started again, and the agent must
    // not have been doubled either.
    EXPECT_EQ(Calls(run), expected);
    std::vector<AttributionAgent*> agents;
    run.engine.FindObjectsOfType(agents);
    EXPECT_EQ(agents.size(), 1u);
}

// A social service whose initialisation can fail, and that can cover the game.
class FakeSocial final : public SocialService {
public:
    // Reports back before it returns. The result is set ahead of the callback, because the
    // callback may ask IsInitialized to tell success from failure.
    void Init(InitDone done, HideHandler hide, void* context) override {
        onHide = hide;
        hideContext = context;
        ++inits;
        initialized = succeed;
        done(context);
    }
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override { ++activations; }

    // Decides how Init ends; it has to be set before the scene loads.
    bool succeed = true;
    bool initialized = false;
    int inits = 0;
    int activations = 0;
    // Kept with its context from Init, so a test can later act as the service covering or
    // uncovering the game. Both stay null when Init is not called.
    HideHandler onHide = nullptr;
    void* hideContext = nullptr;
};

class SocialServiceTest : public ::testing::Test {
protected:
    // The gameplay scene with the fake in place before anything starts.
    void Load(bool succeed, bool alreadyInitialized = false) {
        auto fake = std::make_unique<FakeSocial>();
        fake->succeed = succeed;
        fake->initialized = alreadyInitialized;
        // The plain pointer is taken before the move, since the engine owns the fake from then on
        // and the tests still need to reach it.
        social = fake.get();
        engine.services.social = std::move(fake);
        engine.SetBuildList(content::BuildList());
        engine.LoadScene(content::kGameplayScene);
        // The scene's components start in this frame, so the calls to the service are complete
        // when Load returns.
        Step(1);
    }
    void Step(int frames) { support::Step(engine, frames); }
    void Tap() { support::StartRun(engine); }
    int FailureLines() const {
        int count = 0;
        for (const json& line : engine.log.OfType("log")) {
            count += line["text"] == "Failed to Initialize the Facebook SDK" ? 1 : 0;
        }
        return count;
    }

    MemoryPrefsStorage storage;
    Engine engine{1, storage};
    FakeSocial* social = nullptr;
};

// After a failed start the service must not be told of the activation, and the bomb must still
// reach its countdown once the run is started.
TEST_F(SocialServiceTest, AFailedInitialisationIsLoggedOnceAndTheGameRunsOn) {
    Load(false);
    EXPECT_EQ(social->inits, 1);
    EXPECT_EQ(social->activations, 0);
    EXPECT_EQ(FailureLines(), 1);
    Tap();
    Step(30);
    EXPECT_EQ(engine.FindObjectOfType<Bomb>()->state, Bomb::State::Countdown);
}

// A service that is already initialised must not be initialised a second time.
TEST_F(SocialServiceTest, AnInitialisedServiceIsOnlyToldOfTheActivation) {
    Load(true, true);
    EXPECT_EQ(social->inits, 0);
    EXPECT_EQ(social->activations, 1);
    EXPECT_EQ(FailureLines(), 0);
}

// While the service covers the game the countdown stands still, and it resumes where it
// stopped; the window's visibility report takes the same path.
TEST_F(SocialServiceTest, TheCountdownFreezesWhileHiddenAndResumesWhereItStopped) {
    Load(true);
    Tap();
    Step(30);
    Bomb& bomb = *engine.FindObjectOfType<Bomb>();
    ASSERT_EQ(bomb.state, Bomb::State::Countdown);
    // Sends the same report by either road: through the callback the service was given, or through
    // the window's visibility. False means that the game is covered.
    const auto hideBy = [this](bool service, bool shown) {
        if (service) {
            social->onHide(shown, social->hideContext);
        } else {
            engine.visibility.Report(shown);
        }
    };
    for (const bool byService : {true, false}) {
        SCOPED_TRACE(byService ? "the service" : "the window");
        hideBy(byService, false);
        const float frozenAt = bomb.remainingTime;
        const double clock = engine.time.time;
        Step(120);
        // Exact equality is meant here, since not even rounding may move the values in 120 frames
        // at time scale 0.
        EXPECT_EQ(bomb.remainingTime, frozenAt);
        EXPECT_EQ(engine.time.time, clock);
        hideBy(byService, true);
        Step(1);
        EXPECT_LT(bomb.remainingTime, frozenAt);
        // One frame may take off only a little. If the 120 hidden frames were made up for, far
        // more than 0.1 seconds would be missing.
        EXPECT_GT(bomb.remainingTime, frozenAt - 0.1f);
    }
    const std::vector<json> changes = engine.log.OfType("timescale");
    // Two rounds with one hide and one show each give four changes, in the order 0, 1, 0, 1.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0]["value"], 0.0);
    EXPECT_EQ(changes[1]["value"], 1.0);
    // Two reports of the same state are one change.
    engine.visibility.Report(true);
    EXPECT_EQ(engine.log.OfType("timescale").size(), 4u);
}

// Calls the handler on the manager directly and steps no frame, so the time scale must change
// within the call.
TEST(GameManagerHideTest, SetsTheTimeScaleToo) {
    GameplayRun run;
    GameManager& manager = run.engine.CreateGameObject("Loader").AddComponent<GameManager>();
    manager.OnHideEngine(false);
    EXPECT_EQ(run.engine.time.timeScale, 0.f);
    manager.OnHideEngine(true);
    EXPECT_EQ(run.engine.time.timeScale, 1.f);
}

}  // namespace
}  // namespace sw
