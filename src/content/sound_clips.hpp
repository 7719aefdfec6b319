#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sw {

// A clip as the game makes it: mono, 16-bit.
struct SynthClip {
    int sampleRate = 0;
    std::vector<int16_t> samples;
};

// Every clip name the game plays.
std::span<const char* const> SoundClipNames();

// Seconds, known without synthesising, so that every backend agrees on when a source stops
// playing; 0 for a name the game does not have.
float SoundClipLength(std::string_view name);

// The same samples every time; empty samples for a name the game does not have.
SynthClip SynthesiseSoundClip(std::string_view name);

}  // namespace sw
