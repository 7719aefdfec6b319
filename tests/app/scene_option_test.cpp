/*
 * Covers the two ways a starting scene is chosen: by the --scene option, which accepts index 0 or
 * 1, and otherwise by the preferences, where a stored player name decides between lobby and
 * gameplay.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/options.hpp"
#include "content/scenes.hpp"
#include "platform/prefs.hpp"
#include "support/command_line.hpp"

namespace sw {
namespace {

using support::ParseArgs;

TEST(SceneOptionTest, NamesABuiltSceneOrIsRefused) {
    // No value is kept apart from scene 0, which is a valid choice.
    EXPECT_FALSE(ParseArgs({"--headless"}).options.scene.has_value());
    EXPECT_EQ(ParseArgs({"--scene", "0"}).options.scene, 0);
    EXPECT_EQ(ParseArgs({"--scene", "1"}).options.scene, 1);
    for (const char* bad : {"2", "-1", "x", "1.0"}) {
        SCOPED_TRACE(bad);
        const ParsedOptions parsed = ParseArgs({"--scene", bad});
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_EQ(
            parsed.message,
            std::string("error: --scene: expected a scene index from 0 to 1, got '") + bad + "'");
    }
}

TEST(SceneOptionTest, APlayersStartOpensTheLobbyUntilANameIsStored) {
    MemoryPrefsStorage storage;
    Prefs prefs(storage, nullptr);
    prefs.Load();
    EXPECT_EQ(content::FirstScene(prefs), content::kLobbyScene);
    // An empty name counts as no name, so the lobby still opens.
    prefs.SetString("playerName", "");
    EXPECT_EQ(content::FirstScene(prefs), content::kLobbyScene);
    prefs.SetString("playerName", "Ada");
    EXPECT_EQ(content::FirstScene(prefs), content::kGameplayScene);
}

}  // namespace
}  // namespace sw
