/*
 * Tests the gameplay scene from outside and from inside. `HeadlessRunTest` launches the game
 * binary as a child process with a scripted tap and judges it by its exit status and event log.
 * The other tests build an engine in this process and inspect the live objects after loading,
 * stepping or reloading. Both routes start from a preference store of their own, so no saved
 * progress leaks from one run into another.
 */
#include "content/scenes.hpp"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../flow/level_fixture.hpp"
#include "content/track_templates.hpp"
#include "flow/settings.hpp"
#include "flow/tutorial_manager.hpp"
#include "platform/engine.hpp"
#include "platform/singleton.hpp"
#include "track/spawner.hpp"

namespace sw {
namespace {

using fixture::FindRecord;
using fixture::kNotFound;
using nlohmann::json;
namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, not an error, so callers have to check for
// emptiness where it matters.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A newline at the end of the text adds no empty last entry, so each entry of a log is one record
// to parse.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A scratch folder of its own per test, removed afterwards.
class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "snipwire_scene_XXXXXX").string();
        // `mkdtemp` replaces the X characters in place and creates the folder, so it needs a
        // writable buffer, and the final path is known only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::ofstream(dir / "script.txt") << "# start the run in the lower part of the screen\n"
                                          << "0.5 tap 540 300\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game headless on a fresh store; returns the exit status and the log text.
    int Run(const std::string& name, std::string& log) {
        // The store's path depends on `name`, so each run in a test needs a different name;
        // reusing one would hand the second run whatever the first had saved.
        const fs::path prefs = dir / name / "prefs.json";
        const fs::path events = dir / (name + ".jsonl");
        const std::string command = std::string("'") + SNIPWIRE_BINARY +
                                    "' --headless --seed 5 --seconds 2 --prefs '" + prefs.string() +
                                    "' --events '" + events.string() + "' --input '" +
                                    (dir / "script.txt").string() + "'";
        const int status = std::system(command.c_str());
        log = ReadText(events);
        // `std::system` returns a wait status, not an exit code. The exit code can be extracted
        // only after a normal exit; otherwise -1 is returned, which can't be mistaken for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
};

TEST_F(HeadlessRunTest, FirstLevelLoadsLaysOutAndStartsOnATap) {
    std::string log;
    ASSERT_EQ(Run("first", log), 0);
    const std::vector<json> records = fixture::ParseRecords(SplitLines(log));

    // Each pattern names just the fields that matter, and a record may carry more: `{"type",
    // "layout"}` matches the record whose `items` are read further down. The nested braces become
    // JSON objects because each inner pair begins with a string.
    const json expected[] = {
        {{"type", "scene"}, {"index", content::kGameplayScene}},
        {{"type", "level"}, {"level", 1}, {"gates", 1}, {"wires", 1}, {"colors", 1}},
        {{"type", "layout"}},
        {{"type", "log"}, {"text", "Level spawn complete! (Object count: 3)"}},
        {{"type", "analytics"}, {"event", "level_start"}, {"level", 1}, {"attempt", 1}},
        {{"type", "event"}, {"name", "GameStartedEvent"}},
        {{"type", "state"}, {"from", "Intro"}, {"to", "Playing"}},
    };
    size_t at = 0;
    for (const json& pattern : expected) {
        const size_t found = FindRecord(records, pattern, at);
        ASSERT_NE(found, kNotFound) << "missing, or out of order: " << pattern.dump();
        // Searching on from just after the last match enforces the order while allowing other
        // records in between. If one pattern matches at index 4, the next is looked for from index
        // 5.
        at = found + 1;
    }
    const size_t layout = FindRecord(records, {{"type", "layout"}});
    ASSERT_EQ(records[layout]["items"].size(), 3u);
    EXPECT_EQ(records[layout]["items"][1]["kind"], "gate");
    // The tap at 0.5 s: nothing starts the run before it.
    const size_t started = FindRecord(records, {{"type", "event"}, {"name", "GameStartedEvent"}});
    EXPECT_NEAR(records[started]["t"].get<double>(), 0.5, 0.05);
}

// Same seed, same script, same fresh store: the same run, byte for byte.
TEST_F(HeadlessRunTest, ASeedReplaysTheSameLog) {
    std::string first;
    std::string second;
    ASSERT_EQ(Run("a", first), 0);
    ASSERT_EQ(Run("b", second), 0);
    // Two logs that could not be read would both be empty and compare equal, so the comparison
    // means something only with this check.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

// Every scene the game ships loads and runs for a while.
TEST(GameplaySceneTest, EveryBuiltSceneLoadsAndRuns) {
    const std::vector<SceneEntry> scenes = content::BuildList();
    for (int index = 0; index < static_cast<int>(scenes.size()); ++index) {
        SCOPED_TRACE(scenes[static_cast<size_t>(index)].name);
        // Declared before the engine that is given it, so it is destroyed after that engine. Both
        // are new for each scene, which keeps one scene's state out of the next.
        MemoryPrefsStorage storage;
        Engine engine(1, storage);
        engine.SetBuildList(scenes);
        engine.LoadScene(index);
        for (int frame = 0; frame < 120; ++frame) {
            engine.Frame(fixture::kFrame);
        }
        // After 120 frames the same scene must still be active, so a scene that moves on to
        // another by itself would fail here.
        EXPECT_EQ(engine.activeSceneIndex(), index);
    }
}

TEST(GameplaySceneTest, ManagersAreWiredTogether) {
    fixture::GameplayRun run;
    LevelManager& level = run.level();
    std::vector<LevelManager*> managers;
    run.engine.FindObjectsOfType(managers, true);
    EXPECT_EQ(managers, std::vector<LevelManager*>{&level}) << "no bare manager was made early";

    ASSERT_TRUE(level.spawner);
    EXPECT_TRUE(level.spawner->transform().IsChildOf(level.transform()));
    EXPECT_EQ(level.tutorialManager.Get(), run.engine.FindObjectOfType<TutorialManager>());

    ASSERT_TRUE(FindInstance<Settings>(run.engine));
    // Compares addresses, so the accessor must return the instance's own settings and not a copy
    // of them.
    EXPECT_EQ(Settings::s(run.engine), &FindInstance<Settings>(run.engine)->_settings);
    EXPECT_FALSE(Settings::s(run.engine)->debugMode);
    // One entry per wire colour; the bomb reorders the table as it wires up, so no order here.
    std::set<WireType> colors;
    for (const ColorInfo& info : Settings::s(run.engine)->colors) {
        colors.insert(info.type);
    }
    // The set drops repeated types, so equal sizes mean that no colour is listed twice.
    EXPECT_EQ(colors.size(), Settings::s(run.engine)->colors.size());
    EXPECT_EQ(colors.size(), 5u);
    EXPECT_EQ(Settings::s(run.engine)->staticKeys.levelCount, kLevelCountKey);
}

// The retry replays a lost layout from the same templates, so they outlive the reload.
TEST(GameplaySceneTest, TrackTemplatesSurviveAReload) {
    fixture::GameplayRun run(2, 3);
    const Spawner& spawner = *run.level().spawner;
    std::vector<Ref<GameObject>> templates;
    for (const ItemData& entry : spawner.spawnObjectTypes) {
        templates.emplace_back(entry.spawnObject);
    }
    templates.emplace_back(spawner.levelEndTemplate);

    // Losing before the reload is what leads to a retry. The `spawner` reference above belongs to
    // the old scene, so the last check fetches the spawner again from the level.
    run.level().LoseGame();
    run.Reload();

    for (const Ref<GameObject>& kept : templates) {
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->isTemplate());
    }
    EXPECT_EQ(run.level().spawner->transform().childCount(),
              static_cast<int>(Settings::Instance(run.engine).previousSpawnData.Count()) + 1);
}

}  // namespace
}  // namespace sw
