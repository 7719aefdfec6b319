#include "content/sound_clips.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace sw {
namespace {

TEST(SoundClipsTest, EveryClipIsMadeAtItsLengthAndAudible) {
    ASSERT_EQ(SoundClipNames().size(), 8u);
    for (const char* name : SoundClipNames()) {
        const SynthClip clip = SynthesiseSoundClip(name);
        ASSERT_GT(clip.sampleRate, 0) << name;
        const float seconds = static_cast<float>(clip.samples.size()) / clip.sampleRate;
        EXPECT_NEAR(seconds, SoundClipLength(name), 1e-3f) << name;
        const auto loudest = std::max_element(
            clip.samples.begin(), clip.samples.end(),
            [](int16_t a, int16_t b) { return std::abs(int{a}) < std::abs(int{b}); });
        EXPECT_GT(std::abs(int{*loudest}), 3000) << name;
    }
}

TEST(SoundClipsTest, TheSameClipEveryTime) {
    for (const char* name : SoundClipNames()) {
        EXPECT_EQ(SynthesiseSoundClip(name).samples, SynthesiseSoundClip(name).samples) << name;
    }
}

// A clip that loops or ends must not click: it dies away to near silence.
TEST(SoundClipsTest, ClipsEndQuietly) {
    for (const char* name : SoundClipNames()) {
        const SynthClip clip = SynthesiseSoundClip(name);
        EXPECT_LT(std::abs(int{clip.samples.back()}), 800) << name;
    }
}

TEST(SoundClipsTest, AnUnknownNameIsNoClip) {
    EXPECT_TRUE(SynthesiseSoundClip("whistle").samples.empty());
    EXPECT_EQ(SoundClipLength("whistle"), 0.f);
}

}  // namespace
}  // namespace sw
