/*
 * Checks which scene the loader picks from the stored level number, over a small build list. A
 * LoaderRun builds an engine, may store a level, and then adds the loader; several tests read the
 * active scene index straight afterwards, so adding the component must be enough to load. The
 * later tests step frames to cover the load flag and a second loader appearing beside the first.
 */
#include "flow/game_manager.hpp"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "level_fixture.hpp"

#include "flow/game_settings.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/singleton.hpp"

namespace sw {
namespace {

void Empty(Engine&) {}

// Five empty scenes; the loader itself lives outside them, as in a boot scene.
struct LoaderRun {
    explicit LoaderRun(uint64_t seed, int level) : engine(seed, storage) {
        engine.SetBuildList({{"Boot", &Empty},
                             {"Level1", &Empty},
                             {"Level2", &Empty},
                             {"Level3", &Empty},
                             {"Level4", &Empty}});
        // Level 0 leaves the key unwritten, which is how a test asks for a first launch.
        if (level > 0) {
            engine.prefs.SetInt(kLevelCountKey, level);
        }
        loader = &engine.CreateGameObject("GameManager").AddComponent<GameManager>();
    }

    // The engine is built from this storage, so it must be declared first; it is then also
    // destroyed after the engine.
    MemoryPrefsStorage storage;
    Engine engine;
    GameManager* loader = nullptr;
};

TEST(GameManagerTest, LevelsWithinTheBuildLoadTheirOwnScene) {
    for (int level = 1; level <= 4; ++level) {
        LoaderRun run(1, level);
        EXPECT_EQ(run.engine.activeSceneIndex(), level);
        EXPECT_TRUE(FindInstance<GameManager>(run.engine)) << "it survives the load it made";
    }
}

TEST(GameManagerTest, FirstLaunchStoresLevelOneAndLoadsScene1) {
    LoaderRun run(1, 0);
    EXPECT_EQ(run.engine.prefs.GetInt(kLevelCountKey), 1);
    EXPECT_EQ(run.engine.activeSceneIndex(), 1);
}

// Past the build, never the first two scenes nor the last.
TEST(GameManagerTest, LevelsPastTheBuildDrawScene2Or3) {
    std::set<int> loaded;
    for (int level : {5, 6, 40}) {
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            LoaderRun run(seed, level);
            loaded.insert(run.engine.activeSceneIndex());
        }
    }
    // Comparing the whole set over 120 runs demands that both scenes turn up and that no other
    // does.
    EXPECT_EQ(loaded, (std::set<int>{2, 3}));
}

TEST(GameManagerTest, LoadFlagStoresTheLevelAndLoadsOnce) {
    LoaderRun run(1, 1);
    run.loader->currentLevel = 3;
    run.loader->load = true;
    run.engine.Frame(fixture::kFrame);
    // The second frame would load again if the flag were still set; the two scene records are the
    // load on creation and this one.
    run.engine.Frame(fixture::kFrame);

    EXPECT_FALSE(run.loader->load);
    EXPECT_EQ(run.engine.prefs.GetInt(kLevelCountKey), 3);
    EXPECT_EQ(run.engine.activeSceneIndex(), 3);
    EXPECT_EQ(run.engine.log.OfType("scene").size(), 2u);
}

// The duplicate goes on with its creation step, so it loads a level too before it is gone.
TEST(GameManagerTest, ASecondLoaderDestroysItselfButStillLoads) {
    LoaderRun run(1, 2);
    run.engine.Frame(fixture::kFrame);
    // The first loader went to scene 2, so ending in scene 4 can only come from the duplicate's
    // own load.
    run.engine.prefs.SetInt(kLevelCountKey, 4);
    Ref<GameManager> second;
    run.engine.CreateGameObject("Caller").AddComponent<fixture::CallInUpdate>().call = [&] {
        second = &run.engine.CreateGameObject("GameManager").AddComponent<GameManager>();
    };
    run.engine.Frame(fixture::kFrame);

    EXPECT_FALSE(second);
    EXPECT_EQ(FindInstance<GameManager>(run.engine), run.loader);
    EXPECT_EQ(run.engine.activeSceneIndex(), 4);
    std::vector<GameManager*> live;
    run.engine.FindObjectsOfType(live, true);
    EXPECT_EQ(live, std::vector<GameManager*>{run.loader});
}

}  // namespace
}  // namespace sw
