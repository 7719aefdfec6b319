#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sw {

// 16-bit PCM sound, samples interleaved by channel.
struct WavData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;

    size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Reads a RIFF WAVE file of 16-bit PCM, mono or stereo (plain or extensible format header).
// False with a one-line reason for anything else or a damaged file.
bool ParseWav(std::span<const uint8_t> bytes, WavData& out, std::string& error);
bool LoadWav(const std::string& path, WavData& out, std::string& error);

}  // namespace sw
