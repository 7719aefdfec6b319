/*
 * Checks what Settings remembers between two loads of the gameplay scene. A loss arms the replay,
 * so the next load places the stored items again and adds two seconds, while a win clears it and
 * the next load draws a new track. This works because the first Settings survives the reload and
 * the scene's new copy goes away. The last tests check that the shared asset belongs to the engine
 * asked and disappears with its owner.
 */
#include "flow/settings.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "level_fixture.hpp"
#include "platform/engine.hpp"
#include "platform/singleton.hpp"
#include "track/spawner.hpp"

namespace sw {
namespace {

using fixture::GameplayRun;
using nlohmann::json;

// Goes through the current manager, so after a reload it counts the track of the new scene and not
// the one that was lost.
int SpawnerChildren(Engine& engine) {
    return LevelManager::Instance(engine).spawner->transform().childCount();
}

TEST(RetryMemoryTest, LossThenReloadReplaysTheLayoutWithTheBonus) {
    GameplayRun run(7, 4);
    Settings* settings = FindInstance<Settings>(run.engine);
    ASSERT_NE(settings, nullptr);
    const json lost = run.Layout();
    // Kept for after the reload, when the list must still be the same and its size gives the
    // expected number of children.
    const auto items = settings->previousSpawnData.items;
    ASSERT_GT(settings->previousSpawnData.Count(), 0u);

    run.level().LoseGame();
    run.Reload();

    EXPECT_EQ(run.engine.log.OfType("scene").size(), 2u);
    EXPECT_EQ(run.Layout(), lost) << "item for item, level end included";
    // Level 4 starts with 20 seconds, and the replay adds 2.
    EXPECT_FLOAT_EQ(run.level().countdownStartTime, 22.f);
    // The first Settings stays with its memory; the scene's new copy is gone.
    EXPECT_EQ(FindInstance<Settings>(run.engine), settings);
    EXPECT_TRUE(settings->shouldLoadPreviousSetup);
    EXPECT_EQ(settings->previousSpawnData.items, items) << "the same list, placed again";
    EXPECT_EQ(Settings::s(run.engine), &settings->_settings);
    std::vector<Settings*> live;
    run.engine.FindObjectsOfType(live, true);
    EXPECT_EQ(live, std::vector<Settings*>{settings});
    EXPECT_EQ(SpawnerChildren(run.engine), static_cast<int>(items->size()) + 1);
    const std::vector<json> spawned = run.engine.log.OfType("log");
    const std::string line =
        "Level spawn complete! (Object count: " + std::to_string(items->size()) + ")";
    // The line contains the item count, so finding it twice means that the first load and the
    // replay placed equally many objects.
    int spawnLines = 0;
    for (const json& record : spawned) {
        spawnLines += record["text"] == line ? 1 : 0;
    }
    EXPECT_EQ(spawnLines, 2);
}

TEST(RetryMemoryTest, SeveralLossesKeepReplayingTheFirstLayout) {
    GameplayRun run(11, 2);
    const json first = run.Layout();
    for (int retry = 0; retry < 3; ++retry) {
        run.level().LoseGame();
        run.Reload();
        // Compared with the first layout rather than the previous one, so a slow drift over the
        // retries would show.
        EXPECT_EQ(run.Layout(), first) << "retry " << retry;
    }
}

TEST(RetryMemoryTest, WinThenReloadDrawsANewLayout) {
    // The seed and level are those of the loss test above, so the win is what makes the outcome
    // differ.
    GameplayRun run(7, 4);
    const json won = run.Layout();
    const auto items = Settings::Instance(run.engine).previousSpawnData.items;

    run.level().WinGame();
    run.Reload();

    EXPECT_FALSE(Settings::Instance(run.engine).shouldLoadPreviousSetup);
    EXPECT_NE(Settings::Instance(run.engine).previousSpawnData.items, items);
    // Only the items have to differ; the position of the level end is left out of the comparison.
    EXPECT_NE(run.Layout()["items"], won["items"]);
    EXPECT_FLOAT_EQ(run.level().countdownStartTime, 20.f);
}

// A replay with nothing stored to replay draws a new layout instead of an empty track.
TEST(RetryMemoryTest, ReplayWithoutAStoredLayoutDrawsOne) {
    GameplayRun run(7, 3);
    Settings::Instance(run.engine).previousSpawnData = {};
    Settings::Instance(run.engine).shouldLoadPreviousSetup = true;

    run.Reload();

    EXPECT_GT(Settings::Instance(run.engine).previousSpawnData.Count(), 0u);
    EXPECT_FALSE(run.Layout()["items"].empty());
    // The bonus depends on the replay flag and not on the stored list, so level 3 still gets 25
    // plus 2 seconds.
    EXPECT_FLOAT_EQ(run.level().countdownStartTime, 27.f);
}

// The memory lives in memory only: a restart plays the stored level afresh.
TEST(RetryMemoryTest, RestartForgetsTheLostLayout) {
    // Copied out of the block, because the first run's storage is destroyed with it.
    std::string stored;
    json lost;
    {
        GameplayRun run(7, 4);
        run.level().LoseGame();
        lost = run.Layout();
        stored = run.storage.stored.value_or("");
    }
    // No level is passed, so the 4 below must come from the stored text. The different seed keeps
    // the new draw from simply repeating the old one.
    GameplayRun restarted(8, std::nullopt, stored);

    EXPECT_EQ(restarted.level().currentLevel, 4);
    EXPECT_FALSE(Settings::Instance(restarted.engine).shouldLoadPreviousSetup);
    EXPECT_EQ(Settings::Instance(restarted.engine).attemptNum, 1);
    EXPECT_FLOAT_EQ(restarted.level().countdownStartTime, 20.f);
    EXPECT_NE(restarted.Layout()["items"], lost["items"]);
}

// Each engine's scene brings its own asset; one left over from an earlier engine must not be
// handed out once that engine is gone.
TEST(SettingsTest, AFreshEngineHandsOutItsOwnAsset) {
    { GameplayRun first; }
    GameplayRun second;
    ASSERT_TRUE(FindInstance<Settings>(second.engine));
    EXPECT_EQ(Settings::s(second.engine), &FindInstance<Settings>(second.engine)->_settings);
    EXPECT_EQ(Settings::s(second.engine)->colors.size(), 5u);
}

TEST(SettingsTest, DestroyingTheOwnerWithdrawsTheAsset) {
    MemoryPrefsStorage storage;
    Engine engine(1, storage);
    Settings& settings = engine.CreateGameObject("Settings").AddComponent<Settings>();
    ASSERT_EQ(Settings::s(engine), &settings._settings);

    engine.Destroy(settings.gameObject());

    // No frame is stepped after the Destroy call, so both the component and its asset must be gone
    // at once.
    EXPECT_FALSE(FindInstance<Settings>(engine));
    EXPECT_EQ(Settings::s(engine), nullptr);
}

}  // namespace
}  // namespace sw
