#pragma once

#include "app/invariant_check.hpp"
#include "flow/level_manager.hpp"
#include "platform/engine.hpp"
#include "platform/run_hooks.hpp"

namespace sw {

// Counts the levels of a run as they end, optionally prints one line per level, and ends the
// run once the wanted number of levels has ended and the scene after the last one has loaded
// and laid out its level. In debug builds it also checks the game's invariants after every
// frame and aborts, naming the broken one, when one does not hold.
class LevelWatcher final : public RunObserver {
public:
    LevelWatcher(int levelsToPlay, bool printSummary)
        : levelsToPlay(levelsToPlay), printSummary(printSummary) {}

    bool AfterFrame(Engine& engine) override;

    int ended = 0;
    int won = 0;

private:
    int levelsToPlay;
    bool printSummary;
    Ref<LevelManager> current;
    bool currentEnded = false;
    double levelStartTime = 0.0;
    bool stopAfterThisFrame = false;
    InvariantCheck invariants;
};

}  // namespace sw
