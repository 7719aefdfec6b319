// Plays level 1 through the built game binary, as a player would: tap to start, then steer
// the runner through the one gate the level shows and cut the bomb's one wire with it.

#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/runner_rig.hpp"
#include "platform/input.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

using nlohmann::json;

// The binary's default screen and frame rate. Low on the screen, so the tap starts the run;
// the steering hold goes high, where it only steers.
using support::kFramesPerSecond;
using support::kScreenWidth;
using support::kStartPressY;
using support::kSteerPressY;
constexpr float kCentreX = kScreenWidth / 2.f;
// The gate row stands 22 units ahead and the runner covers 10 a second once started: the run
// is over the gate well inside four seconds.
constexpr double kRunSeconds = 4.0;

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

class LevelOneRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "/level_one_run_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }

    void TearDown() override { std::filesystem::remove_all(folder); }

    // A fresh first launch each time (its own preference file), so every run plays level 1.
    std::vector<json> Play(uint64_t seed, double seconds, const std::string& script = "") {
        const std::string name = folder + "/run" + std::to_string(runs++);
        std::string arguments =
            "--headless --seed " + std::to_string(seed) + " --seconds " + std::to_string(seconds) +
            " --prefs " + Quoted(name + ".prefs.json") + " --events " + Quoted(name + ".jsonl");
        if (!script.empty()) {
            std::ofstream(name + ".input") << script;
            arguments += " --input " + Quoted(name + ".input");
        }
        const std::string command = Quoted(SNIPWIRE_BINARY) + " " + arguments + " >" +
                                    Quoted(name + ".out") + " 2>&1 </dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::vector<json> records;
        std::ifstream events(name + ".jsonl");
        for (std::string line; std::getline(events, line);) {
            records.push_back(json::parse(line, nullptr, false));
            EXPECT_FALSE(records.back().is_discarded()) << line;
        }
        return records;
    }

    std::string folder;
    int runs = 0;
};

const json* FirstOfType(const std::vector<json>& records, const char* type) {
    for (const json& record : records) {
        if (record["type"] == type) {
            return &record;
        }
    }
    return nullptr;
}

bool HasEvent(const std::vector<json>& records, const char* name) {
    for (const json& record : records) {
        if (record["type"] == "event" && record["name"] == name) {
            return true;
        }
    }
    return false;
}

// A script line at the middle of frame `frame`, so it lands in that frame however the
// decimal time rounds.
std::string At(int frame) {
    return std::to_string((frame + 0.5) / kFramesPerSecond);
}

// The tap that starts the run.
std::string StartTap() {
    return At(6) + " tap " + std::to_string(kCentreX) + " " + std::to_string(kStartPressY) + "\n";
}

// After the start, press and drag across the screen frame by frame until the runner's x
// reaches `x`, and keep holding. A drag of d pixels moves the steering goal by
// d × (1080 / width) × 0.1 × dragspeed; the runner follows at most dragIncrementSpeed a
// second, so each frame's drag asks for half of what one frame allows.
std::string SteerTo(float x) {
    const float unitsPerPixel = Input::kAxisReferenceWidth / static_cast<float>(kScreenWidth) *
                                Input::kAxisPixelScale * content::kDragSpeed;
    const float perFrame =
        0.5f * content::kDragIncrementSpeed / static_cast<float>(kFramesPerSecond);
    const int frames = static_cast<int>(std::ceil(std::abs(x) / perFrame));
    std::string script = StartTap();
    script +=
        At(18) + " press " + std::to_string(kCentreX) + " " + std::to_string(kSteerPressY) + "\n";
    for (int i = 1; i <= frames; ++i) {
        const float pixel =
            kCentreX + x / unitsPerPixel * static_cast<float>(i) / static_cast<float>(frames);
        script += At(20 + i) + " move " + std::to_string(pixel) + " " +
                  std::to_string(kSteerPressY) + "\n";
    }
    return script;
}

// The gate stands wherever the seed puts it: seeds are tried until the runner has been steered
// both ways, and a gate straight ahead has been run through too.
TEST_F(LevelOneRunTest, SteeringThroughTheShownGateCutsTheWireAndDefusesTheBomb) {
    bool left = false;
    bool ahead = false;
    bool right = false;
    for (uint64_t seed = 1; seed <= 30 && !(left && ahead && right); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<json> layout = Play(seed, 0.1);
        const json* gate = FirstOfType(layout, "gate");
        ASSERT_NE(gate, nullptr);
        ASSERT_EQ((*gate)["x"].size(), 1u) << gate->dump();
        const float x = (*gate)["x"][0].get<float>();
        bool& played = x < -1.f ? left : (x > 1.f ? right : ahead);
        if (played) {
            continue;
        }
        played = true;

        const std::vector<json> run = Play(seed, kRunSeconds, SteerTo(x));
        const json* cut = FirstOfType(run, "cut");
        ASSERT_NE(cut, nullptr) << "gate at x = " << x;
        EXPECT_EQ((*cut)["by"], "gate");
        EXPECT_EQ((*cut)["color"], (*gate)["colors"][0]);
        EXPECT_TRUE(HasEvent(run, "BombDefusedEvent"));
        EXPECT_EQ(FirstOfType(run, "mistake"), nullptr);

        // Running straight on misses a gate off the centre line.
        if (&played != &ahead) {
            const std::vector<json> straight = Play(seed, kRunSeconds, StartTap());
            EXPECT_EQ(FirstOfType(straight, "cut"), nullptr);
            EXPECT_FALSE(HasEvent(straight, "BombDefusedEvent"));
        }
    }
    EXPECT_TRUE(left && ahead && right);
}

}  // namespace
}  // namespace sw
