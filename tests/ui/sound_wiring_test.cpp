/*
 * Plays gameplay scenes and checks that what happens in them is heard. Each test notes how many
 * sound records the log holds, triggers a pickup, a wire cut or an outcome, and compares the clips
 * started since. Delayed sounds are checked by stepping the game on and comparing again from the
 * same starting count.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../runner/run_fixture.hpp"
#include "bomb/diffuser.hpp"
#include "bomb/wire.hpp"
#include "platform/engine.hpp"
#include "track/collectible.hpp"
#include "ui/sound_manager.hpp"

namespace sw {
namespace {

using run_testing::RunScene;

// The clips started since `from`, in order.
std::vector<std::string> ClipsSince(const Engine& engine, size_t from) {
    // `from` counts every sound record, stops included, so it has to index the unfiltered list.
    // Stops carry no clip and are left out only afterwards.
    std::vector<std::string> clips;
    const std::vector<nlohmann::json> sounds = engine.log.OfType("sound");
    for (size_t i = from; i < sounds.size(); ++i) {
        if (sounds[i].contains("clip")) {
            clips.push_back(sounds[i]["clip"]);
        }
    }
    return clips;
}

TEST(SoundWiringTest, PickupsCutsAndMistakesSoundAsTheyHappen) {
    RunScene run(RunScene::Kind::Gameplay);
    run.StartRun();
    const size_t before = run.engine.log.OfType("sound").size();
    run.engine.FindObjectOfType<Collectible>()->Collect();
    Diffuser& diffuser = *run.engine.FindObjectOfType<Diffuser>();
    diffuser.AddMistake();
    ASSERT_FALSE(diffuser.wires.empty());
    diffuser.CutWire(*diffuser.wires.front(), true);
    EXPECT_EQ(ClipsSince(run.engine, before), (std::vector<std::string>{"pop", "cutFail"}));
    run.StepSeconds(0.3);  // a gate's cut plays a quarter of a second later
    EXPECT_EQ(ClipsSince(run.engine, before), (std::vector<std::string>{"pop", "cutFail", "cut"}));
}

TEST(SoundWiringTest, TheBlackWireExplodesHalfASecondLaterAndTheLossPlaysTheLoseMusic) {
    RunScene run(RunScene::Kind::Gameplay);
    run.StartRun();
    Diffuser& diffuser = *run.engine.FindObjectOfType<Diffuser>();
    Wire& wire = *diffuser.wires.front();
    // Forced onto the first wire, so the test does not depend on which types the level dealt out.
    wire.type = WireType::black;
    const size_t before = run.engine.log.OfType("sound").size();
    diffuser.CutWire(wire, false);
    // 0.45 s is just short of the half second; the next step reaches 0.45 + 0.1 = 0.55 s, just
    // past it. Together they pin the explosion's delay.
    run.StepSeconds(0.45);
    EXPECT_EQ(ClipsSince(run.engine, before), std::vector<std::string>{"cut"});
    run.StepSeconds(0.1);
    EXPECT_EQ(ClipsSince(run.engine, before), (std::vector<std::string>{"cut", "explode"}));
    run.StepSeconds(1.5);  // the bomb explodes 1.15 s after it is set to
    EXPECT_EQ(ClipsSince(run.engine, before),
              (std::vector<std::string>{"cut", "explode", "loseMusic"}));
    EXPECT_FALSE(SoundManager::Instance(run.engine)->background->isPlaying());
}

TEST(SoundWiringTest, AWinPlaysTheWinMusicAndADrawTheLoseMusic) {
    for (const bool won : {true, false}) {
        // A new scene for each outcome, so that the draw is not raised on a level already won.
        RunScene run(RunScene::Kind::Gameplay);
        run.StartRun();
        const size_t before = run.engine.log.OfType("sound").size();
        if (won) {
            run.level().WinGame();
        } else {
            // Raised without calling DrawGame, which ties the sound to the event itself.
            run.level().GameDrawEvent().Raise();
        }
        EXPECT_EQ(ClipsSince(run.engine, before),
                  std::vector<std::string>{won ? "winMusic" : "loseMusic"});
    }
}

}  // namespace
}  // namespace sw
