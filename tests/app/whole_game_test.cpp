// Whole games played in the process by the built-in player: two side by side share nothing,
// and a run of levels calls no method by a name that does not exist.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/autoplayed_game.hpp"

namespace sw {
namespace {

// Long enough for a level to end and the next scene to load.
constexpr int kFrames = 60 * 60;

using Game = support::AutoplayedGame;

std::vector<std::string> PlayAlone(uint64_t seed, bool playToLose) {
    Game game(seed, playToLose);
    for (int i = 0; i < kFrames; ++i) {
        game.Step();
    }
    return game.engine.log.Lines();
}

size_t LinesWith(const std::vector<std::string>& lines, std::string_view text) {
    size_t count = 0;
    for (const std::string& line : lines) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

size_t SceneLoads(const std::vector<std::string>& lines) {
    return LinesWith(lines, R"("type":"scene")");
}

TEST(WholeGameTest, TwoGamesPlayedInTurnEachWriteTheLogTheyWriteAlone) {
    const std::vector<std::string> winnerAlone = PlayAlone(3, false);
    const std::vector<std::string> loserAlone = PlayAlone(8, true);
    ASSERT_NE(winnerAlone, loserAlone);
    EXPECT_GE(SceneLoads(winnerAlone), 2u) << "the run reaches a second scene";
    EXPECT_GE(SceneLoads(loserAlone), 2u);

    auto winner = std::make_unique<Game>(3, false);
    auto loser = std::make_unique<Game>(8, true);
    for (int i = 0; i < kFrames; ++i) {
        winner->Step();
        loser->Step();
    }
    EXPECT_EQ(winner->engine.log.Lines(), winnerAlone);
    EXPECT_EQ(loser->engine.log.Lines(), loserAlone);
}

TEST(WholeGameTest, AGameThatEndsLeavesTheOtherPlayingOn) {
    const std::vector<std::string> alone = PlayAlone(5, false);

    auto survivor = std::make_unique<Game>(5, false);
    auto ended = std::make_unique<Game>(6, true);
    for (int i = 0; i < kFrames / 2; ++i) {
        ended->Step();
        survivor->Step();
    }
    ended.reset();
    while (survivor->frames < kFrames) {
        survivor->Step();
    }
    EXPECT_EQ(survivor->engine.log.Lines(), alone);
}

TEST(WholeGameTest, LevelsWonAndLostCallNoMethodThatDoesNotExist) {
    struct Case {
        bool playToLose;
        const char* outcome;
        size_t levels;
    };
    const Case cases[] = {{false, "GameWonEvent", 5}, {true, "GameLostEvent", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        Game game(4, c.playToLose);
        const std::vector<std::string>& lines = game.engine.log.Lines();
        // Played on past the last outcome, so that its panel's buttons are pressed too.
        size_t outcomes = 0;
        size_t read = 0;
        int64_t endsAt = -1;
        while (game.frames != endsAt && game.frames < 60 * 60 * 10) {
            game.Step();
            for (; read < lines.size(); ++read) {
                outcomes += lines[read].find(c.outcome) != std::string::npos ? 1 : 0;
            }
            if (endsAt < 0 && outcomes >= c.levels) {
                endsAt = game.frames + 60 * 5;
            }
        }
        EXPECT_GE(LinesWith(lines, c.outcome), c.levels);
        EXPECT_EQ(LinesWith(lines, "that does not exist"), 0u);
    }
}

}  // namespace
}  // namespace sw
