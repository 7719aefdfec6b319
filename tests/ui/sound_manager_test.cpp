/*
 * Runs the sound manager and the settings panel's sound button in a small scene of their own and
 * checks them mostly through the engine's log. Load starts a fresh engine over chosen stored
 * preferences. A test then notes how many sound records exist, acts, and compares the records
 * added after that count, so both their content and their order matter. What is playing is read
 * from the manager's two sources, effects and music, while one-shots sound from objects of their
 * own.
 */
#include "ui/sound_manager.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/sound.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "support/frames.hpp"
#include "ui/sound_button_controller.hpp"

namespace sw {
namespace {

using support::kFrame;

// The sound manager and the settings panel's sound button, with a camera for the one-shots.
void BuildSoundScene(Engine& engine) {
    GameObject& camera = engine.CreateGameObject("Main Camera");
    camera.tag = "MainCamera";
    // Away from the origin, so that an emitter placed at the camera can be told from one left at a
    // default position.
    camera.transform().localPosition = {1.f, 2.f, 3.f};
    camera.AddComponent<Camera>();
    content::BuildSound(engine);
    GameObject& panel = engine.CreateGameObject("SettingsPanel");
    content::AddSoundButton(engine, panel.transform());
}

class SoundTest : public ::testing::Test {
protected:
    // Each call replaces the engine, so a test may load several times, but references taken from
    // the earlier engine are dead afterwards. With no argument the store is emptied as well, which
    // makes the load a first launch. The step at the end gives the scene one frame before anything
    // is checked.
    void Load(std::optional<std::string> stored = std::nullopt) {
        storage.stored = stored;
        engine.emplace(1, storage);
        engine->SetBuildList({{"Sound", &BuildSoundScene}});
        engine->LoadScene(0);
        Step();
    }

    void Step() { support::Step(*engine); }
    void StepSeconds(double seconds) { support::StepSeconds(*engine, seconds); }

    SoundManager& sound() const { return *SoundManager::Instance(*engine); }
    SoundButtonController& button() const {
        return *engine->FindObjectOfType<SoundButtonController>();
    }
    // Besides answering, each call checks that the two images disagree, so both shown or both
    // hidden fails the test that asked.
    bool OnImageShown() const {
        const bool on = button().soundOnImage->gameObject().activeSelf();
        EXPECT_NE(on, button().soundOffImage->gameObject().activeSelf()) << "exactly one image";
        return on;
    }

    // The sound records from `from` on.
    std::vector<nlohmann::json> Sounds(size_t from = 0) const {
        std::vector<nlohmann::json> found;
        const std::vector<nlohmann::json> all = engine->log.OfType("sound");
        for (size_t i = from; i < all.size(); ++i) {
            // Time, frame and type are cut from a copy, so that a record equals the bare ones
            // built by Started and Stopped. A further field in the record would still make the
            // comparison fail.
            nlohmann::json record = all[i];
            record.erase("t");
            record.erase("frame");
            record.erase("type");
            found.push_back(record);
        }
        return found;
    }
    size_t SoundCount() const { return engine->log.OfType("sound").size(); }

    static nlohmann::json Started(const char* clip, const char* source, double volume, bool loop) {
        return {{"clip", clip}, {"source", source}, {"volume", volume}, {"loop", loop}};
    }
    static nlohmann::json Stopped(const char* source) {
        return {{"stop", true}, {"source", source}};
    }

    // Declared before the engine, so that it is destroyed after the engine that was constructed
    // with it.
    MemoryPrefsStorage storage;
    std::optional<Engine> engine;
};

TEST_F(SoundTest, FirstLaunchPlaysTheMusicQuietlyLoopedAndShowsTheOnImage) {
    Load();
    EXPECT_EQ(Sounds(),
              std::vector<nlohmann::json>{Started("backgroundMusic", "music", 0.1, true)});
    EXPECT_TRUE(sound().background->isPlaying());
    EXPECT_TRUE(OnImageShown());
    EXPECT_FALSE(engine->prefs.HasKey("Sound")) << "nothing is stored until the player flips it";
}

// Music and effect are both tried for each stored value: on gives one record from the load and a
// second from Collect, off gives none from either.
TEST_F(SoundTest, OnlyAnAbsentKeyOrExactlyOneReadsAsOn) {
    struct Case {
        const char* stored;
        bool on;
    };
    const Case cases[] = {
        {R"({})", true},
        {R"({"Sound": 1})", true},
        {R"({"Sound": 0})", false},
        {R"({"Sound": 2})", false},
        {R"({"Sound": -1})", false},
        // The store reads a whole number by its value, however it was written.
        {R"({"Sound": "1"})", true},
        {R"({"Sound": 1.5})", false},
        {R"({"Sound": "on"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Load(c.stored);
        EXPECT_EQ(sound().IsSoundOn(), c.on);
        EXPECT_EQ(OnImageShown(), c.on);
        EXPECT_EQ(SoundCount(), c.on ? 1u : 0u) << "the music only plays when on";
        sound().Collect();
        EXPECT_EQ(SoundCount(), c.on ? 2u : 0u) << "nor does an effect";
    }
}

TEST_F(SoundTest, OffDuringPlayStopsBothSourcesAndOnAgainLeavesTheMusicSilent) {
    Load();
    sound().PlayWinMusic();
    sound().PlayMusicOnLoop();  // not guarded: music over the still playing outcome
    ASSERT_TRUE(sound().audioSource->isPlaying());
    ASSERT_TRUE(sound().background->isPlaying());
    // Turning the sound off adds the records at before and before + 1, the stops of effects and
    // music. The check after turning it on again therefore begins at before + 2.
    const size_t before = SoundCount();

    button().ToggleSound();
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine->prefs.GetInt("Sound", -1), 0);
    EXPECT_EQ(Sounds(before), (std::vector<nlohmann::json>{Stopped("effects"), Stopped("music")}));
    EXPECT_FALSE(sound().audioSource->isPlaying());
    EXPECT_FALSE(sound().background->isPlaying());
    EXPECT_FALSE(OnImageShown());
    // The clip's name outlives the stop, and the same clip is expected back once the sound is on
    // again.
    EXPECT_STREQ(sound().lastClip, "winMusic");

    StepSeconds(0.5);
    button().ToggleSound();
    EXPECT_EQ(engine->prefs.GetInt("Sound", -1), 1);
    EXPECT_TRUE(OnImageShown());
    // The outcome comes back, looped; the music waits for the next level's manager.
    EXPECT_EQ(Sounds(before + 2),
              std::vector<nlohmann::json>{Started("winMusic", "effects", 0.35, true)});
    StepSeconds(1.0);
    EXPECT_FALSE(sound().background->isPlaying());

    engine->ReloadActiveScene();
    Step();
    EXPECT_TRUE(sound().background->isPlaying()) << "the next load plays the music again";
}

TEST_F(SoundTest, AnOutcomeWaitsForTheEffectsSourceToFinishItsClip) {
    Load();
    sound().PlayTimer();  // 5 s of ticking on the effects source; it stops the music
    // Puts the music back over the ticking, so that the win has something to stop.
    sound().PlayMusicOnLoop();
    StepSeconds(1.0);
    const size_t before = SoundCount();
    sound().PlayWinMusic();
    EXPECT_EQ(Sounds(before), std::vector<nlohmann::json>{Stopped("music")})
        << "the music stops and the win music does not play";

    StepSeconds(4.1);  // the ticking has ended on the game clock
    EXPECT_FALSE(sound().audioSource->isPlaying());
    const size_t later = SoundCount();
    sound().PlayLoseMusic();
    EXPECT_EQ(Sounds(later),
              std::vector<nlohmann::json>{Started("loseMusic", "effects", 0.35, false)});
}

TEST_F(SoundTest, TwoOneShotsInOneFrameBothSoundFromEmittersThatGoWhenDone) {
    Load();
    const size_t before = SoundCount();
    sound().Collect();
    sound().Cut();
    EXPECT_EQ(Sounds(before), (std::vector<nlohmann::json>{Started("pop", "oneshot", 0.1, false),
                                                           Started("cut", "oneshot", 0.3, false)}));
    std::vector<AudioSource*> sources;
    engine->FindObjectsOfType(sources);
    int emitters = 0;
    for (const AudioSource* source : sources) {
        // The manager's own two sources are in this list too; the object's name sets the emitters
        // apart.
        if (source->gameObject().name == "oneshot") {
            ++emitters;
            EXPECT_EQ(source->transform().position(), glm::vec3(1.f, 2.f, 3.f)) << "at the camera";
        }
    }
    EXPECT_EQ(emitters, 2);
    EXPECT_FALSE(sound().audioSource->isPlaying()) << "one-shots leave the sources alone";

    StepSeconds(0.25);  // longer than both clips
    EXPECT_EQ(engine->Find("oneshot"), nullptr);
    EXPECT_EQ(Sounds(before).size(), 2u) << "an ended clip is not stopped again";
}

TEST_F(SoundTest, ExplodeStopsTheEffectsSourceEvenWithTheSwitchOff) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        Load();
        sound().PlayTimer();
        // Off without going through the switch, so the ticking is still playing.
        engine->prefs.SetInt("Sound", on ? 1 : 0);
        const size_t before = SoundCount();
        sound().Explode();
        std::vector<nlohmann::json> expected;
        if (on) {
            expected.push_back(Started("explode", "oneshot", 0.5, false));
        }
        expected.push_back(Stopped("effects"));
        EXPECT_EQ(Sounds(before), expected);
        // Explode leaves a StopTimer call pending. It runs within the next 0.2 s and finds the
        // effects source already stopped, so it adds no record.
        EXPECT_TRUE(sound().IsInvoking("StopTimer"));
        StepSeconds(0.2);
        EXPECT_FALSE(sound().IsInvoking("StopTimer"));
        EXPECT_EQ(Sounds(before).size(), expected.size()) << "nothing left to stop";
    }
}

TEST_F(SoundTest, ASecondManagerPlaysItsOwnMusicButIsNotTheRegisteredOne) {
    Load();
    // Taken before the second manager is built, since Instance must still return this one
    // afterwards.
    SoundManager& first = sound();
    content::BuildSound(*engine);
    Step();
    EXPECT_EQ(SoundManager::Instance(*engine), &first);
    std::vector<SoundManager*> managers;
    engine->FindObjectsOfType(managers);
    // Guards the index below, which expects the manager built later to come second in the list.
    ASSERT_EQ(managers.size(), 2u);
    EXPECT_TRUE(managers[1]->background->isPlaying());
}

}  // namespace
}  // namespace sw
