/*
 * Synthesises each sound clip in memory and checks its samples, without playing anything. The
 * first test covers the full list of names: length, loudness, uniqueness and repeatability. The
 * second looks at the edges, where the background music has to join up with itself and the other
 * clips have to fade out.
 */
#include "content/sound_clips.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace sw {
namespace {

// Returns the largest absolute sample in the half-open range [from, to), with `to` cut back to the
// clip's end. An empty range gives 0. Samples are widened to int, so -32768 counts as 32768.
int Peak(const SynthClip& clip, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, clip.samples.size()); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(clip.samples[i])));
    }
    return peak;
}

TEST(SoundClipsTest, EveryClipIsAudibleDistinctAndAsLongAsItsLengthSays) {
    const std::set<std::string> expected{"backgroundMusic", "win", "winMusic", "loseMusic", "pop",
                                         "explode",         "cut", "cutFail",  "timer"};
    std::set<std::string> names;
    std::set<std::vector<int16_t>> seen;
    for (const char* name : SoundClipNames()) {
        SCOPED_TRACE(name);
        names.insert(name);
        const SynthClip clip = SynthesiseSoundClip(name);
        ASSERT_GT(clip.sampleRate, 0);
        EXPECT_EQ(static_cast<double>(clip.samples.size()),
                  std::round(SoundClipLength(name) * clip.sampleRate));
        EXPECT_GT(Peak(clip, 0, clip.samples.size()), 10000) << "heard";
        EXPECT_LT(Peak(clip, 0, clip.samples.size()), 32000) << "never clipped";
        // `insert` reports false in `second` when an identical sample list is already in the set,
        // so two names sharing one waveform fail here.
        EXPECT_TRUE(seen.insert(clip.samples).second) << "unlike every other clip";
        EXPECT_EQ(SynthesiseSoundClip(name).samples, clip.samples) << "the same every time";
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(SoundClipLength("nothing"), 0.f);
    EXPECT_TRUE(SynthesiseSoundClip("nothing").samples.empty());
}

TEST(SoundClipsTest, TheMusicLoopsWithoutAClickAndEffectsEndInSilence) {
    const SynthClip music = SynthesiseSoundClip("backgroundMusic");
    EXPECT_GE(SoundClipLength("backgroundMusic"), 6.f) << "a tune, not a jingle";
    // Across the loop point the wave moves no more than it does between any two samples.
    int largestStep = 0;
    for (size_t i = 1; i < music.samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(music.samples[i] - music.samples[i - 1]));
    }
    EXPECT_LE(std::abs(music.samples.front() - music.samples.back()), largestStep);
    // No quiet second anywhere in it.
    const size_t second = static_cast<size_t>(music.sampleRate);
    // One-second windows start every half second, so neighbours overlap and a quiet stretch cannot
    // hide by straddling a window boundary.
    for (size_t from = 0; from + second <= music.samples.size(); from += second / 2) {
        EXPECT_GT(Peak(music, from, from + second), 3000) << "at sample " << from;
    }
    for (const char* name : SoundClipNames()) {
        if (std::string(name) != "backgroundMusic") {
            const SynthClip clip = SynthesiseSoundClip(name);
            EXPECT_LT(Peak(clip, clip.samples.size() - 50, clip.samples.size()), 400) << name;
        }
    }
}

}  // namespace
}  // namespace sw
