#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "backend/common/run_options.hpp"

namespace sw {

// Reads back the frame just drawn (before it is swapped to the screen) and writes it as an
// RGB PNG; false when the file cannot be written.
bool WriteFramePng(const std::string& path, glm::ivec2 size);
// Writes size.x × size.y RGB pixels, top row first, as a PNG; false when any byte could not be
// written.
bool WriteRgbPng(const std::string& path, glm::ivec2 size, const uint8_t* rgb);

// The shots a run was asked for, handed out in game-time order.
class ScreenshotQueue {
public:
    explicit ScreenshotQueue(std::vector<ScreenshotRequest> requests);

    // The next shot due at this game time, if any; call until false.
    bool NextDue(double gameTime, std::string& path);
    bool empty() const { return next == pending.size(); }
    // The time of the first shot not taken yet.
    double nextTime() const { return pending[next].time; }

private:
    std::vector<ScreenshotRequest> pending;
    size_t next = 0;
};

}  // namespace sw
