#pragma once

#include <array>
#include <unordered_map>

#include <AL/alc.h>

#include "platform/audio.hpp"

namespace sw {

// Plays the engine's sound commands in the page through the browser's OpenAL (over Web Audio).
// The clips are synthesised once at start-up by the game's own code, so the page downloads no
// sound files. Browsers keep audio silent until the player first touches or clicks the page;
// Unlock, called from those events, wakes it.
class WebAudio {
public:
    WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;
    ~WebAudio();

    void Unlock();
    // Plays what the engine asked for since the last call, and clears it.
    void Play(Audio& audio);

private:
    static constexpr size_t kOneShotVoices = 12;

    unsigned Buffer(const char* clip) const;
    unsigned SourceFor(uint32_t slot);
    unsigned FreeVoice();
    void Start(unsigned source, unsigned buffer, const AudioCommand& command);

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<std::string_view, unsigned> buffers;
    std::unordered_map<uint32_t, unsigned> sources;
    std::array<unsigned, kOneShotVoices> voices{};
    size_t nextVoice = 0;
};

}  // namespace sw
