/*
 * Opens the default OpenAL device and context, and turns clip names into buffers for the command
 * player. The player exists only once the context is current, so its presence is what Play tests;
 * without it commands are dropped. Buffers are made on first request, kept by clip name and
 * deleted with the context.
 */
#include "backend/desktop/audio_player.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <AL/al.h>
#include <AL/alc.h>

#include "backend/desktop/wav_file.hpp"

namespace sw {
namespace {

// Probing for a sound card makes the audio libraries print several lines of their own when
// there is none; the player says it in one line instead.
ALCdevice* OpenDeviceQuietly() {
    // Text already buffered goes out before the descriptor is switched, or it would end up in
    // /dev/null.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    // Both descriptors are needed: without the saved copy stderr could not be restored, so the
    // probe then runs with its messages showing.
    if (saved >= 0 && sink >= 0) {
        dup2(sink, STDERR_FILENO);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0 && sink >= 0) {
        // Pushes what the probe left in the buffer into the sink before stderr comes back.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
    }
    if (sink >= 0) {
        close(sink);
    }
    if (saved >= 0) {
        close(saved);
    }
    return device;
}

}  // namespace

std::string SoundsFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("sounds") : (program.parent_path() / "sounds").string();
}

AudioPlayer::AudioPlayer(std::string clipFolder) : folder(std::move(clipFolder)) {
    device = OpenDeviceQuietly();
    if (device == nullptr) {
        std::fprintf(stderr, "snipwire: no sound device; playing without sound\n");
        return;
    }
    context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        std::fprintf(stderr, "snipwire: the sound device would not start; playing without sound\n");
        if (context != nullptr) {
            alcDestroyContext(context);
            context = nullptr;
        }
        // The device stays open here with no player; the destructor closes it.
        return;
    }
    player.emplace();
}

AudioPlayer::~AudioPlayer() {
    if (context != nullptr) {
        player.reset();  // the sources first: a buffer still attached to one cannot go
        for (const auto& [name, buffer] : buffers) {
            if (buffer != 0) {
                alDeleteBuffers(1, &buffer);
            }
        }
        // The context is released as current first, since OpenAL does not destroy a current one.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device != nullptr) {
        alcCloseDevice(device);
    }
}

unsigned AudioPlayer::Buffer(const char* clip) {
    const auto found = buffers.find(clip);
    // A clip that failed is found here too, as 0, so its file is not tried again and its message
    // is not repeated.
    if (found != buffers.end()) {
        return found->second;
    }
    WavData wav;
    std::string error;
    ALuint buffer = 0;
    if (!LoadWav(folder + "/" + clip + ".wav", wav, error)) {
        std::fprintf(stderr, "snipwire: sound '%s' not played: %s\n", clip, error.c_str());
    } else {
        alGenBuffers(1, &buffer);
        // OpenAL wants the size in bytes: 1000 samples of 16 bits are 2000.
        alBufferData(buffer, wav.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                     wav.samples.data(), static_cast<ALsizei>(wav.samples.size() * 2),
                     wav.sampleRate);
    }
    buffers.emplace(clip, buffer);
    return buffer;
}

void AudioPlayer::Play(std::span<const AudioCommand> commands) {
    if (player) {
        player->Play(commands, [this](const char* clip) { return Buffer(clip); });
    }
}

}  // namespace sw
