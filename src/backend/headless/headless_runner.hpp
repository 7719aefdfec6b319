#pragma once

#include <vector>

#include "app/options.hpp"
#include "backend/headless/input_script.hpp"
#include "platform/engine.hpp"

namespace sw {

struct RunSummary {
    int exitCode = 0;
    int64_t frames = 0;
    double gameSeconds = 0.0;
    uint64_t seed = 0;
};

// Runs the game with no window and no sound device: a fixed frame time of 1/fps, the input
// script's events at their times, and the event log written at the end. The same seed, script
// and preference file give the same log, byte for byte.
RunSummary RunHeadless(const Options& options, const std::vector<SceneEntry>& scenes,
                       int firstScene);

// Feeds one frame's worth of script events to the engine; shared with tests that drive an
// engine by hand.
class ScriptPlayer {
public:
    explicit ScriptPlayer(const InputScript& script) : script(script) {}
    // Applies every event due at or before runTime (seconds since the run began).
    void Feed(Engine& engine, double runTime);

private:
    const InputScript& script;
    size_t next = 0;
    bool releaseNextFrame = false;
    glm::vec2 tapPosition{0.f};
};

}  // namespace sw
