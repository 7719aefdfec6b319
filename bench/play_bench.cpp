// Frames of real play, each benchmark iteration one frame (or one reload) of the moment it
// names, timed without the player's input. Run the release build:
//   build/release/snipwire_bench --benchmark_filter=Play --benchmark_repetitions=5
#include <memory>

#include "bomb/wire.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/singleton.hpp"
#include "play.hpp"

namespace sw::bench {
namespace {

using State = LevelManager::LevelState;

// Level 10 draws its numbers at random within the hardest bounds.
constexpr int kHardLevel = 10;
// Seconds into the run, when the first rows of gates, pickups and torches are near.
constexpr double kMidRunFrom = 3.0;
constexpr int kWindowFrames = 180;

// Runs a benchmark whose iterations are frames of one stretch of play: a new play is made and
// brought to the stretch (untimed) whenever the last one has left it.
template <typename MakePlay, typename Reach, typename Stay>
void TimeFrames(benchmark::State& state, MakePlay make, Reach reach, Stay stay,
                bool withPlayer = true) {
    std::unique_ptr<Play> play;
    int framesInWindow = 0;
    Percentiles percentiles;
    for (auto _ : state) {
        while (!play || framesInWindow >= kWindowFrames || !stay(*play)) {
            play.reset();
            play = make();
            if (!reach(*play)) {
                state.SkipWithError("the moment to measure never came");
                return;
            }
            framesInWindow = 0;
        }
        const double seconds = play->Step(withPlayer);
        ++framesInWindow;
        percentiles.Add(seconds);
        state.SetIterationTime(seconds);
    }
    percentiles.Report(state, {50, 95, 99});
}

void BM_PlayMidRunFrameLevel10(benchmark::State& state) {
    double startedAt = 0.0;
    TimeFrames(
        state, [] { return std::make_unique<Play>(kHardLevel, false); },
        [&](Play& play) {
            if (!play.PlayUntil([&] { return play.InState(State::Playing); })) {
                return false;
            }
            startedAt = play.runTime;
            return play.PlayUntil([&] { return play.runTime >= startedAt + kMidRunFrom; });
        },
        [](Play& play) { return play.InState(State::Playing); });
}
BENCHMARK(BM_PlayMidRunFrameLevel10)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The runner stands at the level end with every wire left (the player kept clear of the gates
// the bomb needed) and taps them off one by one, as a player would.
class WireTapper {
public:
    void Feed(Play& play) {
        Input& input = play.engine.input;
        if (pressed) {
            input.PointerUp(at);
            pressed = false;
        }
        if (play.runTime < nextTap) {
            return;
        }
        nextTap = play.runTime + 0.35;
        std::vector<Wire*> wires;
        play.engine.FindObjectsOfType(wires);
        const Camera* camera = Camera::main(play.engine);
        for (const Wire* wire : wires) {
            if (camera != nullptr && wire->gameObject().layer == 3 &&
                wire->type != WireType::black) {
                const glm::vec3 screen = camera->WorldToScreenPoint(wire->transform().position());
                at = {screen.x, screen.y};
                input.PointerDown(at);
                pressed = true;
                return;
            }
        }
    }

private:
    double nextTap = 0.0;
    glm::vec2 at{0.f};
    bool pressed = false;
};

void BM_PlayLevelEndWireTapFrame(benchmark::State& state) {
    std::unique_ptr<Play> play;
    WireTapper tapper;
    Percentiles percentiles;
    for (auto _ : state) {
        if (!play || !play->InState(State::LevelEnd)) {
            play.reset();
            play = std::make_unique<Play>(1, true);
            if (!play->PlayUntil([&] { return play->InState(State::LevelEnd); })) {
                state.SkipWithError("the level end was never reached with wires left");
                return;
            }
            tapper = WireTapper();
        }
        play->engine.input.BeginFrame(kScreenWidth, kScreenHeight);
        tapper.Feed(*play);
        const auto start = std::chrono::steady_clock::now();
        play->engine.Frame(kFrame);
        const double seconds = SecondsSince(start);
        play->runTime += kFrame;
        percentiles.Add(seconds);
        state.SetIterationTime(seconds);
    }
    percentiles.Report(state, {50, 95, 99});
}
BENCHMARK(BM_PlayLevelEndWireTapFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The level-complete panel is up and no one presses it.
void BM_PlayResultPanelFrame(benchmark::State& state) {
    TimeFrames(
        state, [] { return std::make_unique<Play>(kHardLevel, false); },
        [](Play& play) { return play.PlayUntil([&] { return play.PanelShown(); }); },
        [](Play& play) { return play.PanelShown(); }, false);
}
BENCHMARK(BM_PlayResultPanelFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

// From the continue press on a won level: the frame that saves the level number and builds the
// next scene, and that scene's first frame, which places the track.
void BM_PlayReloadToNextLevel(benchmark::State& state) {
    Percentiles percentiles;
    for (auto _ : state) {
        Play play(kHardLevel, false);
        if (!play.PlayUntil([&] { return play.PanelShown(); })) {
            state.SkipWithError("the level was not won");
            return;
        }
        // The button takes presses once its panel has come in.
        while (!PressNamedButton(play.engine, "continue") && play.runTime < 600.0) {
            play.Step(false);
        }
        const Ref<LevelManager> won = FindInstance<LevelManager>(play.engine);
        double seconds = 0.0;
        while (won && play.runTime < 600.0) {
            seconds = play.Step(false);
        }
        seconds += play.Step(false);
        percentiles.Add(seconds);
        state.SetIterationTime(seconds);
    }
    percentiles.Report(state, {50, 95});
}
BENCHMARK(BM_PlayReloadToNextLevel)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40);

// A whole hard level as the built-in player plays it, from its load to the next level's first
// frame, the player's thinking included.
void BM_PlayWholeLevel(benchmark::State& state) {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        Play play(kHardLevel, false);
        const auto start = std::chrono::steady_clock::now();
        play.Step();
        const Ref<LevelManager> first = FindInstance<LevelManager>(play.engine);
        while (first && play.runTime < 600.0) {
            play.Step();
        }
        const double seconds = SecondsSince(start);
        wallSeconds += seconds;
        gameSeconds += play.engine.time.time;
        state.SetIterationTime(seconds);
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_PlayWholeLevel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
}  // namespace sw::bench
