#pragma once

#include <optional>
#include <vector>

#include "backend/common/run_options.hpp"
#include "backend/headless/headless_runner.hpp"

namespace sw {

// Plays the game in a window with sound. The mouse plays unless a driver or an input script
// does; only then is the run limited to --seconds, and only a human's window pauses the game
// when it loses focus or is minimised. Frames take real time, except in runs that take
// screenshots: those step 1/fps a frame, so the same seed and input draw the same pictures.
// nullopt, having said why in one line, when no window can be opened.
std::optional<RunSummary> RunWindowed(const Options& options, const std::vector<SceneEntry>& scenes,
                                      SceneChoice firstScene, InputDriver* driver = nullptr,
                                      RunObserver* observer = nullptr);

}  // namespace sw
