// Real play for the benchmarks: the gameplay scene at a chosen level, driven by the built-in
// player, with each frame's logic timed on its own so that a benchmark reports per-frame time
// of the moments it is about.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/autoplayer.hpp"
#include "backend/common/file_prefs_storage.hpp"
#include "backend/headless/headless_runner.hpp"
#include "content/scenes.hpp"
#include "flow/game_settings.hpp"
#include "flow/level_manager.hpp"
#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "platform/singleton.hpp"

namespace sw::bench {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A level being played. The preference file is a real one, so that saves cost what they cost.
class Play {
public:
    Play(int level, bool playToLose, uint64_t seed = 11)
        : folder(MakeFolder()),
          storage(folder + "/prefs.json"),
          engine(seed, Played(storage)),
          player(playToLose) {
        engine.prefs.SetInt(kLevelCountKey, level);
        engine.SetBuildList(content::BuildList());
        engine.LoadScene(content::kGameplayScene);
    }
    ~Play() { std::filesystem::remove_all(folder); }
    Play(const Play&) = delete;
    Play& operator=(const Play&) = delete;

    // One frame: the player's input, then the game's logic. Returns the logic's wall time.
    double Step(bool withPlayer = true) {
        engine.input.BeginFrame(kScreenWidth, kScreenHeight);
        if (withPlayer) {
            player.Feed(engine, runTime);
        }
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(kFrame);
        const double seconds = SecondsSince(start);
        runTime += kFrame;
        return seconds;
    }

    LevelManager* level() const { return FindInstance<LevelManager>(engine); }
    bool InState(LevelManager::LevelState state) const {
        return level() != nullptr && level()->state == state;
    }
    bool PanelShown() const {
        const GameObject* button = engine.Find("continue");
        return button != nullptr && button->GetComponent<Button>() != nullptr;
    }
    // Plays on until the condition holds; false if it never did within the time given.
    template <typename Condition>
    bool PlayUntil(Condition condition, double maxSeconds = 120.0) {
        for (const double end = runTime + maxSeconds; runTime < end;) {
            if (condition()) {
                return true;
            }
            Step();
        }
        return false;
    }

    std::string folder;
    FilePrefsStorage storage;
    Engine engine;
    Autoplayer player;
    double runTime = 0.0;

private:
    // A store as a player's is after the first minutes: saved before, with a backup, so that a
    // save costs what it costs at every level and not what the very first ones do.
    static FilePrefsStorage& Played(FilePrefsStorage& store) {
        store.Write("{}\n");
        store.Write("{}\n");
        return store;
    }
    static std::string MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "snipwire_bench_XXXXXX");
        return mkdtemp(pattern.data()) != nullptr ? pattern : std::string(".");
    }
};

// Collects one figure per iteration and reports its median and tail as counters, in
// microseconds: Google Benchmark itself reports only means over an iteration count.
class Percentiles {
public:
    void Add(double seconds) { samples.push_back(seconds * 1e6); }
    void Report(benchmark::State& state, std::initializer_list<int> percents) {
        if (samples.empty()) {
            return;
        }
        std::sort(samples.begin(), samples.end());
        for (const int percent : percents) {
            const size_t at = std::min(samples.size() - 1, samples.size() * percent / 100);
            state.counters["p" + std::to_string(percent) + "_us"] = samples[at];
        }
    }

private:
    std::vector<double> samples;
};

}  // namespace sw::bench
