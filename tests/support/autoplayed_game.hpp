#pragma once

#include <cstdint>

#include "app/autoplayer.hpp"
#include "content/scenes.hpp"
#include "flow/game_settings.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "support/frames.hpp"

namespace sw::support {

// A whole game in the process: the gameplay scene played by the built-in player, stepped the
// way the headless backend steps it.
class AutoplayedGame {
public:
    // startLevel: the level the saved progress stands at; 0 starts from empty preferences.
    AutoplayedGame(uint64_t seed, bool playToLose, int startLevel = 0)
        : engine(seed, storage), player(playToLose) {
        if (startLevel > 0) {
            engine.prefs.SetInt(kLevelCountKey, startLevel);
        }
        engine.SetBuildList(content::BuildList());
        engine.LoadScene(content::kGameplayScene);
    }
    AutoplayedGame(const AutoplayedGame&) = delete;
    AutoplayedGame& operator=(const AutoplayedGame&) = delete;

    // Seconds since the game began, before the next frame.
    double runTime() const { return static_cast<double>(frames) * kFrame; }

    void Step() {
        engine.input.BeginFrame(kScreenWidth, kScreenHeight);
        player.Feed(engine, runTime());
        engine.Frame(kFrame);
        ++frames;
    }

    MemoryPrefsStorage storage;
    Engine engine;
    Autoplayer player;
    int64_t frames = 0;
};

}  // namespace sw::support
