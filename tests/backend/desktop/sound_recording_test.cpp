#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backend/desktop/desktop_runner.hpp"
#include "backend/desktop/wav_file.hpp"
#include "bomb/bomb.hpp"
#include "content/scenes.hpp"
#include "content/sound_clips.hpp"
#include "platform/engine.hpp"
#include "test_environment.hpp"
#include "track/collectible.hpp"

namespace sw {
namespace {

namespace fs = std::filesystem;

// Clips and recording are compared at a quarter of their rate: plenty to tell where a clip
// starts, and quick enough to search seconds of sound.
constexpr int kDecimation = 4;
// The wave writer mixes in steps of a few tens of milliseconds and a frame in the window takes
// about as long: a sound is looked for within this much of when the game played it.
constexpr double kSlack = 0.15;

constexpr double kStartAt = 0.5;
constexpr double kPickupAt = 1.0;
constexpr double kRunOutAt = 1.4;
constexpr double kRunSeconds = 5.5;

std::vector<float> Decimate(const std::vector<int16_t>& samples, size_t count, bool highs) {
    std::vector<float> out;
    for (size_t i = 0; i + kDecimation <= std::min(count, samples.size()); i += kDecimation) {
        float sum = 0.f;
        for (int j = 0; j < kDecimation; ++j) {
            sum += samples[i + j];
        }
        out.push_back(sum / kDecimation);
    }
    // Differences stress the highs, where a pop stands out from the bass line under it.
    for (size_t i = out.size(); highs && i-- > 1;) {
        out[i] -= out[i - 1];
    }
    return out;
}

struct Match {
    size_t at = 0;  // decimated samples into the recording
    double score = -1.0;
};

// The best normalised correlation of the clip with the recording, starting within [from, to).
Match Find(const std::vector<float>& recording, const std::vector<float>& clip, size_t from,
           size_t to) {
    double clipEnergy = 0.0;
    for (float c : clip) {
        clipEnergy += static_cast<double>(c) * c;
    }
    Match best;
    for (size_t k = from; k < to && k + clip.size() <= recording.size(); ++k) {
        double dot = 0.0;
        double energy = 0.0;
        for (size_t i = 0; i < clip.size(); ++i) {
            dot += static_cast<double>(recording[k + i]) * clip[i];
            energy += static_cast<double>(recording[k + i]) * recording[k + i];
        }
        const double score = energy > 0.0 ? dot / std::sqrt(energy * clipEnergy) : 0.0;
        if (score > best.score) {
            best = {k, score};
        }
    }
    return best;
}

// Plays a level in the window and steers it through a pickup and a loss: taps to start, takes
// the first pickup it finds, then lets the countdown run out.
class PickupThenLoss final : public InputDriver {
public:
    void Feed(Engine& engine, double runTime) override {
        Input& input = engine.input;
        if (!started && runTime >= kStartAt) {
            input.PointerDown({input.screenWidth() * 0.5f, input.screenHeight() * 0.2f});
            started = true;
        } else if (started && !released) {
            input.PointerUp(input.mousePosition());
            released = true;
        }
        if (!collected && runTime >= kPickupAt) {
            std::vector<Collectible*> pickups;
            engine.FindObjectsOfType(pickups);
            for (Collectible* pickup : pickups) {
                if (!pickup->isCollected) {
                    Engine::HookScope hooks(engine);
                    pickup->Collect();
                    break;
                }
            }
            collected = true;
        }
        if (!ranOut && runTime >= kRunOutAt) {
            if (Bomb* bomb = engine.FindObjectOfType<Bomb>()) {
                bomb->remainingTime = 0.05f;
            }
            ranOut = true;
        }
    }

private:
    bool started = false;
    bool released = false;
    bool collected = false;
    bool ranOut = false;
};

// The game time of the first start of each clip, from the run's event log.
nlohmann::json FirstSoundTimes(const fs::path& events) {
    nlohmann::json first = nlohmann::json::object();
    std::ifstream file(events);
    for (std::string line; std::getline(file, line);) {
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (record.value("type", "") == "sound" && record.contains("clip")) {
            const std::string clip = record["clip"];
            if (!first.contains(clip)) {
                first[clip] = record["t"];
            }
        }
    }
    return first;
}

TEST(SoundRecordingTest, TheWindowPlaysTheMusicAPickupsPopAndTheLoseMusicWhenTheGameDoes) {
    ASSERT_TRUE(testing::EnsureDisplay()) << "no X display, and Xvfb would not start";
    const std::string wavePath = testing::WaveAudioFile();
    const fs::path prefs = fs::path(wavePath).parent_path() / "recording-prefs.json";
    fs::remove(prefs);

    Options options;
    options.seed = 4;
    options.fps = 60;
    options.seconds = kRunSeconds;
    options.prefsPath = prefs.string();
    const fs::path events = fs::path(wavePath).parent_path() / "recording-events.jsonl";
    options.eventsPath = events.string();
    PickupThenLoss driver;
    const std::optional<RunSummary> summary =
        RunWindowed(options, content::BuildList(), content::kGameplayScene, &driver);
    ASSERT_TRUE(summary.has_value());
    ASSERT_EQ(summary->exitCode, 0);
    const nlohmann::json first = FirstSoundTimes(events);
    ASSERT_TRUE(first.contains("backgroundMusic")) << first.dump();
    ASSERT_TRUE(first.contains("pop")) << first.dump();
    ASSERT_TRUE(first.contains("loseMusic")) << first.dump();

    WavData wav;
    std::string error;
    ASSERT_TRUE(LoadWav(wavePath, wav, error)) << error;
    ASSERT_EQ(wav.channels, 1);
    const double rate = static_cast<double>(wav.sampleRate) / kDecimation;
    const std::vector<float> recording = Decimate(wav.samples, wav.samples.size(), false);
    const std::vector<float> recordingHighs = Decimate(wav.samples, wav.samples.size(), true);
    const auto clip = [](const char* name, double seconds, bool highs) {
        const SynthClip synth = SynthesiseSoundClip(name);
        return Decimate(synth.samples, static_cast<size_t>(seconds * synth.sampleRate), highs);
    };
    const auto at = [&](double seconds) {
        return static_cast<size_t>(std::max(0.0, seconds) * rate);
    };

    // The lose music, loud and alone, places the game's clock on the recording. The clock
    // starts with the first frame, and the device opens (the recording starts) just after its
    // logic, so the recording may run up to a frame behind the clock as well as ahead of it.
    const double lose = first["loseMusic"].template get<double>();
    const Match calibration =
        Find(recording, clip("loseMusic", 0.5, false), at(lose - kSlack), at(lose + 2.0));
    ASSERT_GT(calibration.score, 0.8) << "the lose music is heard";
    const double offset = static_cast<double>(calibration.at) / rate - lose;

    struct Heard {
        const char* name;
        double length;  // of the clip's opening that is looked for
        double least;   // correlation
        double early;   // seconds it may be heard before the clock puts it
        bool highs;     // compared by their high notes
    };
    const Heard heard[] = {
        // The pop is short and as quiet as the music it is heard over.
        {"pop", SoundClipLength("pop"), 0.5, kSlack, true},
        // The music starts before the first frame is drawn, which the clock does not count and
        // which takes a second on a machine whose shader cache is still cold: it may be heard
        // any time from the recording's start.
        {"backgroundMusic", 1.0, 0.8, first["backgroundMusic"].template get<double>() + offset,
         false},
    };
    for (const Heard& h : heard) {
        SCOPED_TRACE(h.name);
        const double expected = first[h.name].template get<double>() + offset;
        const Match found =
            Find(h.highs ? recordingHighs : recording, clip(h.name, h.length, h.highs),
                 at(expected - h.early - kSlack), at(expected + 2 * kSlack));
        EXPECT_GT(found.score, h.least) << "the clip is heard";
        const double heardAt = static_cast<double>(found.at) / rate;
        EXPECT_GE(heardAt, expected - h.early) << "not before the game played it";
        EXPECT_LE(heardAt, expected + kSlack) << "when the game played it";
    }
}

}  // namespace
}  // namespace sw
