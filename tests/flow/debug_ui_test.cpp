/*
 * Tests the debug panel's visibility and its level jumps inside a running gameplay scene. A jump
 * is pressed within a frame and followed by one more step, after which the stored level, the scene
 * count and the latest "level" record are compared. The stored level and the loaded one are
 * checked separately, because a jump has to change both.
 */
#include "flow/debug_ui.hpp"

#include <climits>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "flow/settings.hpp"
#include "level_fixture.hpp"
#include "platform/engine.hpp"

namespace sw {
namespace {

using fixture::GameplayRun;
using nlohmann::json;

// The `true` argument makes the search include inactive objects, which is needed because the panel
// is hidden outside debug mode.
DebugUI& Panel(const Engine& engine) {
    DebugUI* panel = engine.FindObjectOfType<DebugUI>(true);
    EXPECT_NE(panel, nullptr);
    return *panel;
}

TEST(DebugUITest, HiddenFromTheFirstFrameWithoutDebugMode) {
    GameplayRun run;
    ASSERT_FALSE(Settings::s(run.engine)->debugMode);
    EXPECT_FALSE(Panel(run.engine).gameObject().activeSelf());
}

TEST(DebugUITest, ShownInDebugMode) {
    GameplayRun run;
    // Set on the running game and followed by a reload, so the test also relies on the settings
    // outlasting the scene.
    Settings::s(run.engine)->debugMode = true;
    run.Reload();
    EXPECT_TRUE(Panel(run.engine).gameObject().activeInHierarchy());
}

enum class Jump { Previous, Next };

struct JumpCase {
    std::optional<int> stored;  // nullopt: the key is missing when the button is pressed
    Jump jump;
    int expected;
};

void PrintTo(const JumpCase& c, std::ostream* out) {
    *out << (c.jump == Jump::Next ? "next from " : "previous from ")
         << (c.stored ? std::to_string(*c.stored) : "missing");
}

class DebugJumpTest : public ::testing::TestWithParam<JumpCase> {};

TEST_P(DebugJumpTest, StoresTheLevelAndReloadsIntoIt) {
    const JumpCase& c = GetParam();
    GameplayRun run(1, c.stored.value_or(1));
    if (!c.stored) {
        // The run has already started at level 1 by now, so the key is absent only for the button
        // press itself.
        run.engine.prefs.DeleteKey(kLevelCountKey);
    }
    // Loading the run has already logged scenes, so the test looks for exactly one more than this
    // count.
    const size_t scenes = run.engine.log.OfType("scene").size();

    DebugUI& panel = Panel(run.engine);
    run.InFrame([&panel, jump = c.jump] {
        jump == Jump::Next ? panel.LoadNextLevel() : panel.LoadPreviousLevel();
    });
    run.Step();

    EXPECT_EQ(run.engine.log.OfType("scene").size(), scenes + 1);
    EXPECT_EQ(run.engine.prefs.GetInt(kLevelCountKey), c.expected);
    EXPECT_EQ(run.LastOfType("level")["level"], c.expected);
}

// Previous goes down only from levels above 1, so 5 gives 4 while 1, 0 and -3 stay put. Next adds
// one, except at `INT_MAX`, where adding would overflow. A missing key counts as level 1, giving 1
// for previous and 2 for next.
constexpr JumpCase kJumps[] = {
    {1, Jump::Previous, 1},
    {2, Jump::Previous, 1},
    {5, Jump::Previous, 4},
    {0, Jump::Previous, 0},
    {-3, Jump::Previous, -3},
    {std::nullopt, Jump::Previous, 1},
    {1, Jump::Next, 2},
    {3, Jump::Next, 4},
    {-1, Jump::Next, 0},
    {INT_MAX, Jump::Next, INT_MAX},
    {std::nullopt, Jump::Next, 2},
};

INSTANTIATE_TEST_SUITE_P(Levels, DebugJumpTest, ::testing::ValuesIn(kJumps));

// The jump keeps the retry memory: the lost layout comes back under the new level's numbers.
TEST(DebugUITest, NextLevelAfterALossReplaysTheLostLayout) {
    GameplayRun run(5, 3);
    // Copied before the loss, since the reload replaces the scene and logs a new layout.
    const json lost = run.Layout();
    run.level().LoseGame();

    DebugUI& panel = Panel(run.engine);
    run.InFrame([&panel] { panel.LoadNextLevel(); });
    run.Step();

    EXPECT_TRUE(fixture::Matches(
        run.LastOfType("level"),
        {{"level", 4}, {"gates", 4}, {"wires", 3}, {"colors", 2}, {"countdown", 22}}));
    EXPECT_EQ(run.Layout(), lost);
}

TEST(DebugUITest, LoadDebugLevelReloadsIntoTheManagersLevel) {
    GameplayRun run(1, 2);
    run.InFrame([&run] {
        // Level 5 is neither the starting level 2 nor a neighbour of it, so a plain reload or a
        // single jump could not produce the expected result.
        LevelManager::Instance(run.engine).currentLevel = 5;
        LevelManager::Instance(run.engine).LoadDebugLevel();
    });
    run.Step();

    EXPECT_EQ(run.engine.prefs.GetInt(kLevelCountKey), 5);
    EXPECT_EQ(run.LastOfType("level")["level"], 5);
}

}  // namespace
}  // namespace sw
