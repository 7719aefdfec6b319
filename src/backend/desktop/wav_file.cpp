/*
 * Turns a WAVE file into 16-bit samples. LoadWav reads the whole file into memory and passes it to
 * ParseWav, which walks the chunks, has ReadFormat check the format chunk and copies the first
 * data chunk after it. The reason for a failure travels up through error, and LoadWav puts the
 * path in front. Numbers are put together byte by byte, so the result does not depend on the
 * machine's byte order.
 */
#include "backend/desktop/wav_file.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace sw {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kFormatSize = 16;
// Where the extensible header keeps the real format tag, from the start of the fmt chunk.
constexpr size_t kSubFormatOffset = 24;

// Lowest byte first: 0x44 0xAC gives 0xAC44, or 44100. The caller makes sure the bytes are there.
uint16_t Read16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t Read32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

bool ReadFormat(std::span<const uint8_t> chunk, WavData& out, std::string& error) {
    if (chunk.size() < kFormatSize) {
        error = "format header too short";
        return false;
    }
    uint16_t tag = Read16(chunk.data());
    // An extensible header too short to hold the real tag keeps the extensible one, and the PCM
    // test below turns it down.
    if (tag == kFormatExtensible && chunk.size() >= kSubFormatOffset + 2) {
        tag = Read16(chunk.data() + kSubFormatOffset);
    }
    const uint16_t channels = Read16(chunk.data() + 2);
    const uint32_t rate = Read32(chunk.data() + 4);
    const uint16_t bits = Read16(chunk.data() + 14);
    if (tag != kFormatPcm || bits != 16) {
        error = "not 16-bit PCM";
        return false;
    }
    // The rate is bounded while still unsigned, so the cast to int below cannot overflow.
    if (channels < 1 || channels > 2 || rate == 0 || rate > 384000) {
        error = "unsupported channel count or sample rate";
        return false;
    }
    out.channels = channels;
    out.sampleRate = static_cast<int>(rate);
    return true;
}

}  // namespace

bool ParseWav(std::span<const uint8_t> bytes, WavData& out, std::string& error) {
    out = WavData{};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAVE file";
        return false;
    }
    bool haveFormat = false;
    size_t at = 12;
    // A chunk header takes eight bytes, so fewer than that at the end finish the walk. The
    // condition also keeps the subtraction for the available size from wrapping below zero.
    while (at + 8 <= bytes.size()) {
        const uint8_t* header = bytes.data() + at;
        const size_t size = Read32(header + 4);
        // A writer that could not seek back leaves the data size unset; take what is there.
        const size_t available = std::min(size, bytes.size() - at - 8);
        const std::span<const uint8_t> chunk = bytes.subspan(at + 8, available);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (!ReadFormat(chunk, out, error)) {
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // The channel count is needed to trim the samples below; left at 0 it would be a
            // divisor.
            if (!haveFormat) {
                error = "sound data before the format header";
                return false;
            }
            // An odd last byte is dropped by the division.
            out.samples.resize(chunk.size() / 2);
            for (size_t i = 0; i < out.samples.size(); ++i) {
                out.samples[i] = static_cast<int16_t>(Read16(chunk.data() + 2 * i));
            }
            // Drops an incomplete last frame: 7 stereo samples become 7 / 2 * 2 = 6.
            out.samples.resize(out.samples.size() / out.channels * out.channels);
            return true;
        }
        // Chunks are padded to an even size.
        at += 8 + size + (size & 1);
    }
    error = haveFormat ? "no sound data" : "no format header";
    return false;
}

bool LoadWav(const std::string& path, WavData& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open '" + path + "'";
        return false;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    if (!ParseWav(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace sw
