#pragma once

#include <array>
#include <span>
#include <string>
#include <unordered_map>

#include <AL/alc.h>

#include "platform/audio.hpp"

namespace sw {

// Plays the engine's sound commands through OpenAL. Clips are WAV files named after the clip in
// one folder, loaded the first time they are asked for. Without a sound device (or with a clip
// that will not load) it says so once and stays silent: the game goes on either way.
class AudioPlayer {
public:
    explicit AudioPlayer(std::string clipFolder);
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;
    ~AudioPlayer();

    bool hasDevice() const { return context != nullptr; }
    void Play(std::span<const AudioCommand> commands);

private:
    // One-shots play on a small ring of voices; the oldest gives way to the newest.
    static constexpr size_t kOneShotVoices = 12;

    unsigned Buffer(const char* clip);
    unsigned SourceFor(uint32_t slot);
    unsigned FreeVoice();
    void Start(unsigned source, unsigned buffer, const AudioCommand& command);

    std::string folder;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<std::string, unsigned> buffers;  // 0 for a clip that failed to load
    std::unordered_map<uint32_t, unsigned> sources;
    std::array<unsigned, kOneShotVoices> voices{};
    size_t nextVoice = 0;
};

// The sounds folder beside the running program.
std::string SoundsFolder();

}  // namespace sw
