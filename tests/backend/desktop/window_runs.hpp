#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "backend/common/run_options.hpp"
#include "platform/engine.hpp"
#include "platform/run_hooks.hpp"
#include "platform/scene_entry.hpp"

// What the tests of whole runs in the window share: the scenes they play, a folder for a test's
// preferences and pictures, and the pictures read back.
namespace sw::testing {

// The game's scenes without the main menu, which covers the start of the first level by design:
// these pictures are of the run.
std::vector<SceneEntry> ScenesWithoutMenu();

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    // 0..255 per channel; points in pixels from the bottom-left, clamped to the picture.
    glm::vec3 At(glm::vec2 point) const;
};

Picture LoadPicture(const std::string& path);

// Notes the scene as `look` sees it in the frames the screenshots are taken of: the first frame
// whose game time has reached a shot's time, as the runner decides.
template <typename Seen>
class ShotWatcher final : public RunObserver {
public:
    using Look = Seen (*)(const Engine&);
    ShotWatcher(std::vector<double> times, Look look) : times(std::move(times)), look(look) {}

    bool AfterFrame(Engine& engine) override {
        while (next < times.size() && times[next] <= engine.time.time + 1e-9) {
            seen.push_back(look(engine));
            ++next;
        }
        return false;
    }

    std::vector<Seen> seen;

private:
    std::vector<double> times;
    Look look;
    size_t next = 0;
};

// Skips without a display; each test gets a folder of its own, kept when it fails so that its
// pictures can be looked at, and the runs' cache of compiled shaders is kept in it.
class WindowRunTest : public ::testing::Test {
protected:
    explicit WindowRunTest(std::string folderPrefix) : folderPrefix(std::move(folderPrefix)) {}

    void SetUp() override;
    void TearDown() override;

    // A run of that many seconds at the window's default size, saving to that preference file.
    Options RunOptions(double seconds, const char* prefs) const;
    std::string Shot(const char* name) const { return (folder / name).string(); }

    std::string folderPrefix;
    std::filesystem::path folder;
};

}  // namespace sw::testing
