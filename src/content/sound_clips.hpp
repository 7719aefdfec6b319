#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sw {

// A clip made by the game's own code: mono, 16-bit.
struct SynthClip {
    int sampleRate = 0;
    std::vector<int16_t> samples;
};

// The clips the game plays, by name.
std::span<const char* const> SoundClipNames();
// Seconds; 0 for a name that is not a clip.
float SoundClipLength(std::string_view name);
// The same clip, sample for sample, every time; empty for a name that is not a clip.
SynthClip SynthesiseSoundClip(std::string_view name);

}  // namespace sw
