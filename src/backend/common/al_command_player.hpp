#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>

#include <AL/al.h>

#include "platform/audio.hpp"

namespace sw {

// The engine's sound commands played on OpenAL sources, for the backends that have OpenAL (the
// window's and the browser's; header only, so the others never need it): a source of its own
// for each slot the game plays music and loops on, and a small ring of voices for one-shots.
// Make it once the backend's context is current, and let it go before the context does.
class AlCommandPlayer {
public:
    AlCommandPlayer() { alGenSources(static_cast<ALsizei>(voices.size()), voices.data()); }
    AlCommandPlayer(const AlCommandPlayer&) = delete;
    AlCommandPlayer& operator=(const AlCommandPlayer&) = delete;
    ~AlCommandPlayer() {
        alDeleteSources(static_cast<ALsizei>(voices.size()), voices.data());
        for (const auto& [slot, source] : sources) {
            alDeleteSources(1, &source);
        }
    }

    // bufferOf(clip) gives the OpenAL buffer of a clip, or 0 when it has none.
    template <typename BufferOf>
    void Play(std::span<const AudioCommand> commands, BufferOf&& bufferOf) {
        for (const AudioCommand& command : commands) {
            switch (command.kind) {
                case AudioCommand::Kind::Play:
                    if (const unsigned buffer =
                            command.clip != nullptr ? bufferOf(command.clip) : 0) {
                        Start(SourceFor(command.source), buffer, command);
                    }
                    break;
                case AudioCommand::Kind::OneShot:
                    if (const unsigned buffer =
                            command.clip != nullptr ? bufferOf(command.clip) : 0) {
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

private:
    static constexpr size_t kOneShotVoices = 12;

    static bool IsPlaying(ALuint source) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    static void Start(ALuint source, unsigned buffer, const AudioCommand& command) {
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

    ALuint SourceFor(uint32_t slot) {
        auto found = sources.find(slot);
        if (found == sources.end()) {
            ALuint source = 0;
            alGenSources(1, &source);
            found = sources.emplace(slot, source).first;
        }
        return found->second;
    }

    // A voice that is free, or else the oldest, which gives way to the newest.
    ALuint FreeVoice() {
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

    std::unordered_map<uint32_t, ALuint> sources;
    std::array<ALuint, kOneShotVoices> voices{};
    size_t nextVoice = 0;
};

}  // namespace sw
