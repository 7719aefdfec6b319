#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include <AL/alc.h>

#include "backend/common/al_command_player.hpp"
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

    bool hasDevice() const { return player.has_value(); }
    void Play(std::span<const AudioCommand> commands);

private:
    unsigned Buffer(const char* clip);

    std::string folder;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<std::string, unsigned> buffers;  // 0 for a clip that failed to load
    std::optional<AlCommandPlayer> player;              // while there is a device
};

// The sounds folder beside the running program.
std::string SoundsFolder();

}  // namespace sw
