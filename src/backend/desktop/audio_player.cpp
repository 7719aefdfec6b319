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
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    if (saved >= 0 && sink >= 0) {
        dup2(sink, STDERR_FILENO);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0 && sink >= 0) {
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

bool IsPlaying(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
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
        return;
    }
    alGenSources(static_cast<ALsizei>(voices.size()), voices.data());
}

AudioPlayer::~AudioPlayer() {
    if (context != nullptr) {
        alDeleteSources(static_cast<ALsizei>(voices.size()), voices.data());
        for (const auto& [slot, source] : sources) {
            alDeleteSources(1, &source);
        }
        for (const auto& [name, buffer] : buffers) {
            if (buffer != 0) {
                alDeleteBuffers(1, &buffer);
            }
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device != nullptr) {
        alcCloseDevice(device);
    }
}

unsigned AudioPlayer::Buffer(const char* clip) {
    const auto found = buffers.find(clip);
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
        alBufferData(buffer, wav.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                     wav.samples.data(), static_cast<ALsizei>(wav.samples.size() * 2),
                     wav.sampleRate);
    }
    buffers.emplace(clip, buffer);
    return buffer;
}

unsigned AudioPlayer::SourceFor(uint32_t slot) {
    auto found = sources.find(slot);
    if (found == sources.end()) {
        ALuint source = 0;
        alGenSources(1, &source);
        found = sources.emplace(slot, source).first;
    }
    return found->second;
}

unsigned AudioPlayer::FreeVoice() {
    for (size_t i = 0; i < voices.size(); ++i) {
        const ALuint voice = voices[(nextVoice + i) % voices.size()];
        if (!IsPlaying(voice)) {
            nextVoice = (nextVoice + i + 1) % voices.size();
            return voice;
        }
    }
    const ALuint oldest = voices[nextVoice];
    nextVoice = (nextVoice + 1) % voices.size();
    alSourceStop(oldest);
    return oldest;
}

void AudioPlayer::Start(unsigned source, unsigned buffer, const AudioCommand& command) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // The game is heard the same wherever its objects stand: no distance or panning.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    alSourcef(source, AL_GAIN, command.volume);
    alSourcef(source, AL_PITCH, command.pitch > 0.f ? command.pitch : 1.f);
    alSourcei(source, AL_LOOPING, command.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void AudioPlayer::Play(std::span<const AudioCommand> commands) {
    if (context == nullptr) {
        return;
    }
    for (const AudioCommand& command : commands) {
        switch (command.kind) {
            case AudioCommand::Kind::Play:
                if (const unsigned buffer = command.clip != nullptr ? Buffer(command.clip) : 0) {
                    Start(SourceFor(command.source), buffer, command);
                }
                break;
            case AudioCommand::Kind::OneShot:
                if (const unsigned buffer = command.clip != nullptr ? Buffer(command.clip) : 0) {
                    Start(FreeVoice(), buffer, command);
                }
                break;
            case AudioCommand::Kind::Stop:
                if (const auto found = sources.find(command.source); found != sources.end()) {
                    alSourceStop(found->second);
                }
                break;
            case AudioCommand::Kind::Release:
                if (const auto found = sources.find(command.source); found != sources.end()) {
                    alDeleteSources(1, &found->second);
                    sources.erase(found);
                }
                break;
            case AudioCommand::Kind::Volume:
                if (const auto found = sources.find(command.source); found != sources.end()) {
                    alSourcef(found->second, AL_GAIN, command.volume);
                }
                break;
        }
    }
}

}  // namespace sw
