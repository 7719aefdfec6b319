/*
 * Sets up whole runs of the game in a window and reads their pictures back. SetUp prepares
 * display, sound and an empty folder, which RunOptions and the shots then write into. Seed and
 * frame rate are fixed, so runs start from the same options.
 */
#include "window_runs.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <stb_image.h>

#include "backend/desktop/window.hpp"
#include "content/scenes.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "test_environment.hpp"

namespace sw::testing {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kRunSeed = 11;
constexpr int kRunFps = 30;

}  // namespace

std::vector<SceneEntry> ScenesWithoutMenu() {
    // A static can be used in the lambda below without a capture; with a capture the lambda would
    // not convert to the plain function pointer that build is.
    static void (*const gameplay)(Engine&) = content::BuildList()[content::kGameplayScene].build;
    std::vector<SceneEntry> scenes = content::BuildList();
    scenes[content::kGameplayScene].build = [](Engine& engine) {
        gameplay(engine);
        // The settings exist only once the original build has run, so the switch comes after it.
        engine.FindObjectOfType<Settings>()->_settings.shouldUseLoader = false;
    };
    return scenes;
}

glm::vec3 Picture::At(glm::vec2 point) const {
    const int x = std::clamp(static_cast<int>(point.x), 0, width - 1);
    // Rows are stored from the top down while points count from the bottom: at height 960, y 0
    // reads row 959.
    const int y = std::clamp(height - 1 - static_cast<int>(point.y), 0, height - 1);
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

Picture LoadPicture(const std::string& path) {
    Picture picture;
    int channels = 0;
    // Asking for 3 channels makes stb convert any file to RGB, the stride At relies on.
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (data != nullptr) {
        picture.rgb.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 3);
        stbi_image_free(data);
    }
    return picture;
}

void WindowRunTest::SetUp() {
    if (!EnsureDisplay()) {
        GTEST_SKIP() << "no X display, and Xvfb would not start";
    }
    WaveAudioFile();
    folder = fs::path(::testing::TempDir()) / (folderPrefix + std::to_string(getpid()));
    // A failed test leaves its folder behind, and a process id can come round again.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The compiled shaders a run keeps go to the test's folder, not the home's cache.
    setenv("XDG_CACHE_HOME", folder.c_str(), 1);
}

void WindowRunTest::TearDown() {
    if (!HasFailure()) {
        fs::remove_all(folder);
    }
}

Options WindowRunTest::RunOptions(double seconds, const char* prefs) const {
    Options options;
    options.seed = kRunSeed;
    options.fps = kRunFps;
    options.screenWidth = Window::kDefaultWidth;
    options.screenHeight = Window::kDefaultHeight;
    options.seconds = seconds;
    options.prefsPath = (folder / prefs).string();
    return options;
}

}  // namespace sw::testing
