/*
 * Checks two tutorial flags over an in-memory preference store: a stored integer decides whether a
 * flag reads true, and marking it shown writes 1 under its key. The parameterized tests take a
 * Flag row and reach the manager through that row's member pointers, after the fixture has filled
 * the store and built an engine over it. A separate test checks that a new manager ends up in the
 * LevelManager's reference.
 */
#include "flow/tutorial_manager.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "flow/level_manager.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"

namespace sw {
namespace {

// Both flags behave alike; each row names one by its key and its two operations.
struct Flag {
    const char* key;
    bool (TutorialManager::*should)() const;
    void (TutorialManager::*shown)();
};

constexpr Flag kFlags[] = {
    {"levelEndDefuse", &TutorialManager::ShouldShowLevelEndDefuseTutorial,
     &TutorialManager::ShownLevelEndDefuseTutorial},
    {"gateCutting", &TutorialManager::ShouldShowGateCuttingTutorial,
     &TutorialManager::ShownGateCuttingTutorial},
};

void PrintTo(const Flag& flag, std::ostream* out) {
    *out << flag.key;
}

class TutorialFlagTest : public ::testing::TestWithParam<Flag> {
protected:
    // A store holding `text`, and a tutorial manager created over it.
    TutorialManager& Create(std::optional<std::string> text = std::nullopt) {
        // The text goes in before the engine is built, so nothing the new engine reads can come
        // from an older text.
        storage.stored = std::move(text);
        engine.emplace(1, storage);
        // The LevelManager comes first because an object made outside a build wakes as it is made,
        // and the TutorialManager registers with it.
        engine->CreateGameObject("LevelManager").AddComponent<LevelManager>();
        return engine->CreateGameObject("TutorialManager").AddComponent<TutorialManager>();
    }

    MemoryPrefsStorage storage;
    std::optional<Engine> engine;
};

TEST_P(TutorialFlagTest, FalseOnAFreshStoreAndTrueOnceShown) {
    const Flag& flag = GetParam();
    TutorialManager& tutorial = Create();
    EXPECT_FALSE((tutorial.*flag.should)());
    (tutorial.*flag.shown)();
    EXPECT_TRUE((tutorial.*flag.should)());
    EXPECT_EQ(engine->prefs.GetInt(flag.key), 1);
}

TEST_P(TutorialFlagTest, AnyStoredValueButZeroReadsTrue) {
    const Flag& flag = GetParam();
    const std::string key = flag.key;
    EXPECT_TRUE((Create("{\"" + key + "\": 2}").*flag.should)());
    // Ends the old engine before Create replaces the text; emplace alone would destroy it only
    // after the store had changed beneath it.
    engine.reset();
    EXPECT_TRUE((Create("{\"" + key + "\": -1}").*flag.should)());
    engine.reset();
    EXPECT_FALSE((Create("{\"" + key + "\": 0}").*flag.should)());
    engine.reset();
    // A whole number written as text reads as that number; other text as no number.
    EXPECT_TRUE((Create("{\"" + key + "\": \"1\"}").*flag.should)());
    engine.reset();
    EXPECT_FALSE((Create("{\"" + key + "\": \"yes\"}").*flag.should)()) << "not an int";
}

INSTANTIATE_TEST_SUITE_P(Flags, TutorialFlagTest, ::testing::ValuesIn(kFlags));

TEST(TutorialManagerTest, RegistersWithTheLevelManager) {
    MemoryPrefsStorage storage;
    Engine engine(1, storage);
    LevelManager& level = engine.CreateGameObject("LevelManager").AddComponent<LevelManager>();
    TutorialManager& tutorial =
        engine.CreateGameObject("TutorialManager").AddComponent<TutorialManager>();
    EXPECT_EQ(level.tutorialManager.Get(), &tutorial);
}

}  // namespace
}  // namespace sw
