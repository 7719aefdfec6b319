#include "ui/level_state_hint.hpp"

#include <string>

#include <gtest/gtest.h>

#include "../flow/level_fixture.hpp"
#include "platform/engine.hpp"

namespace sw {
namespace {

using fixture::GameplayRun;

// The alpha of the scene's prompt with that text, or -1 when there is none.
float HintAlpha(const Engine& engine, const std::string& text) {
    std::vector<LevelStateHint*> hints;
    engine.FindObjectsOfType(hints);
    for (const LevelStateHint* hint : hints) {
        const TextMesh* mesh = hint->gameObject().GetComponent<TextMesh>();
        if (mesh != nullptr && std::string(mesh->text()) == text) {
            return mesh->color.w;
        }
    }
    return -1.f;
}

// Every level's intro asks for the tap that starts it, the first and the ones after a win
// alike, and the prompt goes once the run is under way.
TEST(LevelStateHintTest, TapToStartShowsAtEveryLevelsIntroUntilTheTap) {
    for (int level : {1, 2, 7}) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameplayRun run(3, level);
        run.Step();
        EXPECT_EQ(LevelManager::Instance(run.engine).currentLevel, level);
        EXPECT_GE(HintAlpha(run.engine, "Tap to start"), 0.85f);
        EXPECT_EQ(HintAlpha(run.engine, "Tap the wires!"), 0.f);
        run.Tap();
        run.Step();
        EXPECT_EQ(HintAlpha(run.engine, "Tap to start"), 0.f);
    }
}

TEST(LevelStateHintTest, TapTheWiresShowsOnlyAtTheLevelEnd) {
    GameplayRun run;
    run.Tap();
    run.InFrame([&run] { LevelManager::Instance(run.engine).EnterLevelEnd(); });
    run.Step();
    EXPECT_GE(HintAlpha(run.engine, "Tap the wires!"), 0.85f);
    run.InFrame([&run] { LevelManager::Instance(run.engine).WinGame(); });
    run.Step();
    EXPECT_EQ(HintAlpha(run.engine, "Tap the wires!"), 0.f);
}

}  // namespace
}  // namespace sw
