/*
 * Runs the audio player against a wave-file device and then reads the recording back to judge what
 * was heard and when. The fixture writes two synthetic clips next to the recording. A test queues
 * sounds on an AudioSource, and Flush passes the queued commands to the player. The recording is
 * complete only once the player is destroyed, so the timing test keeps it in an inner scope and
 * loads the file afterwards. Peak and FirstAbove then compare stretches of samples with the noted
 * times.
 */
#include "backend/desktop/audio_player.hpp"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "backend/desktop/wav_file.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "test_environment.hpp"

namespace sw {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 22050;
// The wave writer mixes in steps of a few tens of milliseconds, and a busy machine may hold
// its thread back a little longer: sounds are looked for within this much of when they were
// played.
constexpr double kSlack = 0.15;
// Has to stay above twice kSlack, because the checked windows lose kSlack at both ends: 0.5 - 2 *
// 0.15 leaves 0.2 s to listen to.
constexpr double kGap = 0.5;
constexpr int kSilence = 60;       // peak of a quiet window, out of 32767
// Lies between silence and the tone's peak of 0.25 * 32767 = 8191.
constexpr int kTonePeak = 4000;    // the looping tone peaks near 8200
// Lies above the tone's 8191, so only the click can cross it. Mixed with the tone at its opposite
// peak, the click still reaches 29490 - 8191 = 21299.
constexpr int kClickPeak = 20000;  // the one-shot near 29500

void WriteClip(const std::string& path, double seconds, double frequency, double amplitude) {
    // The fraction is cut off: 0.25 s gives 5512 frames, not 5512.5.
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<int16_t> samples(frames);
    for (int i = 0; i < frames; ++i) {
        samples[i] = static_cast<int16_t>(32767.0 * amplitude *
                                          std::sin(2.0 * M_PI * frequency * i / kRate));
    }
    // Writes the low byte first, as WAV wants, whatever the byte order of the machine.
    const auto put = [](std::FILE* f, uint32_t value, int bytes) {
        for (int b = 0; b < bytes; ++b) {
            std::fputc(static_cast<int>((value >> (8 * b)) & 0xff), f);
        }
    };
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A failed ASSERT returns from the function it stands in, which is why this helper has to
    // return void.
    ASSERT_NE(f, nullptr);
    const uint32_t dataBytes = static_cast<uint32_t>(frames * 2);
    std::fputs("RIFF", f);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
    // samples.
    put(f, 36 + dataBytes, 4);
    std::fputs("WAVEfmt ", f);
    put(f, 16, 4);
    put(f, 1, 2);
    put(f, 1, 2);
    put(f, kRate, 4);
    put(f, kRate * 2, 4);
    put(f, 2, 2);
    put(f, 16, 2);
    std::fputs("data", f);
    put(f, dataBytes, 4);
    std::fwrite(samples.data(), 2, samples.size(), f);
    std::fclose(f);
}

// The loudest sample between two times of a recording.
int Peak(const WavData& wav, double from, double to) {
    // Seconds are turned straight into sample indices, which holds only for one channel. A
    // negative start is raised to 0 before the cast to an unsigned type. A window past the end
    // yields 0, which would pass for silence, so the recording's length has to be checked first.
    const size_t begin = static_cast<size_t>(std::max(0.0, from) * wav.sampleRate);
    const size_t end = std::min(wav.samples.size(), static_cast<size_t>(to * wav.sampleRate));
    int peak = 0;
    for (size_t i = begin; i < end; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(wav.samples[i])));
    }
    return peak;
}

// When the recording first gets louder than the level, in seconds; -1 if never.
double FirstAbove(const WavData& wav, int level) {
    for (size_t i = 0; i < wav.samples.size(); ++i) {
        if (std::abs(static_cast<int>(wav.samples[i])) > level) {
            return static_cast<double>(i) / wav.sampleRate;
        }
    }
    return -1.0;
}

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        wavePath = testing::WaveAudioFile();
        clips = std::filesystem::path(wavePath).parent_path() / "clips";
        std::filesystem::create_directories(clips);
        WriteClip((clips / "tone.wav").string(), 0.25, 440.0, 0.25);
        WriteClip((clips / "click.wav").string(), 0.1, 2000.0, 0.9);
    }

    // Hands the frame's sound commands to the player, as the window's loop does.
    void Flush(AudioPlayer& player) {
        player.Play(engine.audio.Pending());
        // Without this the next Flush would play the same commands again.
        engine.audio.Clear();
    }

    std::string wavePath;
    std::filesystem::path clips;
    // Declared before the engine, because members are built in this order and the engine is
    // constructed with it.
    MemoryPrefsStorage storage;
    Engine engine{1, storage};
};

TEST_F(AudioPlayerTest, PlaysSourcesAndOneShotsAtTheirTimes) {
    AudioSource& source = engine.CreateGameObject("Music").AddComponent<AudioSource>();
    source.clip = "tone";
    source.loop = true;
    double playAt = 0.0;
    double shotAt = 0.0;
    double stopAt = 0.0;
    {
        AudioPlayer player(clips.string());
        ASSERT_TRUE(player.hasDevice());
        // Taken as time zero of the recording; kSlack absorbs the difference between this moment
        // and the file's first sample.
        const Clock::time_point opened = Clock::now();
        const auto waitAndNote = [&](double& at) {
            std::this_thread::sleep_for(std::chrono::duration<double>(kGap));
            at = std::chrono::duration<double>(Clock::now() - opened).count();
        };
        waitAndNote(playAt);
        source.Play();
        Flush(player);
        waitAndNote(shotAt);
        source.PlayOneShot("click");
        Flush(player);
        waitAndNote(stopAt);
        source.Stop();
        Flush(player);
        std::this_thread::sleep_for(std::chrono::duration<double>(kGap));
    }  // closing the device completes the file

    WavData wav;
    std::string error;
    ASSERT_TRUE(LoadWav(wavePath, wav, error)) << error;
    ASSERT_EQ(wav.channels, 1);
    // Makes sure that the last silent window really lies within the file.
    ASSERT_GT(wav.frameCount(), static_cast<size_t>((stopAt + kGap - kSlack) * wav.sampleRate));

    EXPECT_LT(Peak(wav, 0.0, playAt - kSlack), kSilence) << "silence before the music";
    EXPECT_NEAR(FirstAbove(wav, kTonePeak), playAt, kSlack) << "the music starts when played";
    EXPECT_GT(Peak(wav, playAt + kSlack, shotAt - kSlack), kTonePeak) << "and loops on";
    EXPECT_LT(Peak(wav, playAt + kSlack, shotAt - kSlack), kClickPeak);
    EXPECT_NEAR(FirstAbove(wav, kClickPeak), shotAt, kSlack) << "the one-shot on top of it";
    // When all is on time, the click is over by about 1.1 s and this window runs from 1.15 s to
    // 1.35 s. The tone lasts just 0.25 s from 0.5 s on, so it is heard here only if it loops.
    EXPECT_GT(Peak(wav, shotAt + kSlack, stopAt - kSlack), kTonePeak) << "music after the shot";
    EXPECT_LT(Peak(wav, stopAt + kSlack, stopAt + kGap - kSlack), kSilence)
        << "a stopped source is silent";
}

TEST_F(AudioPlayerTest, AMissingClipIsToldOnceAndSkipped) {
    AudioPlayer player(clips.string());
    ASSERT_TRUE(player.hasDevice());
    AudioSource& source = engine.CreateGameObject("Speaker").AddComponent<AudioSource>();
    ::testing::internal::CaptureStderr();
    // Three plays but one expected message. The player was built before the capture began, so
    // nothing it printed while opening is counted.
    for (int i = 0; i < 3; ++i) {
        source.PlayOneShot("nothing-here");
        Flush(player);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "snipwire: sound 'nothing-here' not played: cannot open '" + clips.string() +
                        "/nothing-here.wav'\n");
}

}  // namespace
}  // namespace sw
