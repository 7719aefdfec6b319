#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sw {

// Write the frame drawn at game time `time` (seconds) to a PNG at `path`.
struct ScreenshotRequest {
    double time = 0.0;
    std::string path;
};

// What one run of the game was asked to do, however it was asked: the command line fills it
// natively, the page's URL in a browser. Empty strings mean "not given".
struct Options {
    bool headless = false;
    std::optional<uint64_t> seed;
    int fps = 60;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string prefsPath;
    std::string inputPath;
    double seconds = 120.0;
    std::string eventsPath;  // "-" is stdout
    enum class Autoplay { Off, Win, Lose };
    Autoplay autoplay = Autoplay::Off;
    bool monkey = false;  // a random player, from the seed, for soak runs
    int levels = 0;            // stop once this many levels have ended; 0 for no limit
    std::optional<int> scene;  // build index to start in
    bool window = false;       // a window or nothing: no headless fallback without a display
    std::vector<ScreenshotRequest> screenshots;
};

}  // namespace sw
