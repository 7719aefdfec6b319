/*
 * Follows the current level across frames, counts its result and returns true when the run should
 * end. Ending takes two calls: one meets a new level after enough have ended and sets a flag, the
 * next returns true.
 */
#include "app/level_watcher.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "platform/singleton.hpp"

namespace sw {

bool LevelWatcher::AfterFrame(Engine& engine) {
#ifndef NDEBUG
    // Comes before the stop test, so the run's last frame is checked as well.
    if (const std::string broken = invariants.Check(engine); !broken.empty()) {
        std::fprintf(stderr, "snipwire: invariant broken at %.3f s of game time: %s\n",
                     engine.time.time, broken.c_str());
        std::abort();
    }
#endif
    if (stopAfterThisFrame) {
        return true;
    }
    LevelManager* level = FindInstance<LevelManager>(engine);
    if (level == nullptr) {
        return false;
    }
    // With levelsToPlay at 2, the second result alone stops nothing: the third level's first frame
    // sets the flag. At 0 the flag is never set.
    if (level != current.Get()) {
        current = level;
        currentEnded = false;
        levelStartTime = engine.time.time;
        // The new level writes its numbers and layout when it starts, in the next frame.
        stopAfterThisFrame = levelsToPlay > 0 && ended >= levelsToPlay;
        return false;
    }
    using LevelState = LevelManager::LevelState;
    // A level stays won or lost for many frames; currentEnded lets only the first of them count.
    if (!currentEnded && (level->state == LevelState::Won || level->state == LevelState::Lost)) {
        currentEnded = true;
        ++ended;
        const bool isWin = level->state == LevelState::Won;
        won += isWin ? 1 : 0;
        if (printSummary) {
            std::fprintf(stderr, "level %d, attempt %d: %s after %.1f s\n", level->currentLevel,
                         Settings::Instance(engine).attemptNum, isWin ? "won" : "lost",
                         engine.time.time - levelStartTime);
        }
    }
    return false;
}

}  // namespace sw
