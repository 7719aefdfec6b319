// Writes the game's sound clips as 16-bit mono WAV files, one per clip name, into the folder
// given on the command line. The desktop build runs it so the clips sit beside the binary.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/sound_clips.hpp"

namespace {

void Put(std::FILE* file, uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) {
        std::fputc(static_cast<int>((value >> (8 * b)) & 0xffu), file);
    }
}

// Written beside the target and renamed over it, so a build stopped half-way never leaves a
// clip that looks whole but is not.
bool WriteWav(const std::filesystem::path& path, const sw::SynthClip& clip) {
    const std::filesystem::path partial = path.string() + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
    std::fputs("RIFF", file);
    Put(file, 36 + dataBytes, 4);
    std::fputs("WAVEfmt ", file);
    Put(file, 16, 4);
    Put(file, 1, 2);  // PCM
    Put(file, 1, 2);  // mono
    Put(file, rate, 4);
    Put(file, rate * 2, 4);
    Put(file, 2, 2);
    Put(file, 16, 2);
    std::fputs("data", file);
    Put(file, dataBytes, 4);
    for (int16_t sample : clip.samples) {
        Put(file, static_cast<uint16_t>(sample), 2);
    }
    const bool ok = std::ferror(file) == 0;
    if (std::fclose(file) != 0 || !ok) {
        return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const char* name : sw::SoundClipNames()) {
        const std::filesystem::path path = folder / (std::string(name) + ".wav");
        if (!WriteWav(path, sw::SynthesiseSoundClip(name))) {
            std::fprintf(stderr, "error: cannot write '%s'\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
