#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>

#include <AL/alc.h>

#include "backend/common/al_command_player.hpp"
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
    unsigned Buffer(const char* clip) const;

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<std::string_view, unsigned> buffers;
    std::optional<AlCommandPlayer> player;  // while the browser has sound
};

}  // namespace sw
