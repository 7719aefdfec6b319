#include "backend/web/web_audio.hpp"

#include <AL/al.h>
#include <emscripten/emscripten.h>

#include "content/sound_clips.hpp"

namespace sw {
namespace {

// Browsers let audio start only from a user gesture: a touch's end, a click or a key. Every
// touch and mouse event comes here, so the first one the browser counts wakes the sound.
// clang-format off
EM_JS(void, ResumeAudio, (), {
    if (typeof AL !== "undefined" && AL.currentCtx && AL.currentCtx.audioCtx &&
        AL.currentCtx.audioCtx.state === "suspended") {
        AL.currentCtx.audioCtx.resume();
    }
});
// clang-format on

bool IsPlaying(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace

WebAudio::WebAudio() {
    device = alcOpenDevice(nullptr);
    context = device != nullptr ? alcCreateContext(device, nullptr) : nullptr;
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        emscripten_log(EM_LOG_WARN, "snipwire: this browser has no sound; playing without");
        context = nullptr;
        return;
    }
    alGenSources(static_cast<ALsizei>(voices.size()), voices.data());
    for (const char* name : SoundClipNames()) {
        const SynthClip clip = SynthesiseSoundClip(name);
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
        buffers.emplace(name, buffer);
    }
}

WebAudio::~WebAudio() {
    if (context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device != nullptr) {
        alcCloseDevice(device);
    }
}

void WebAudio::Unlock() {
    if (context != nullptr) {
        ResumeAudio();
    }
}

unsigned WebAudio::Buffer(const char* clip) const {
    const auto found = buffers.find(clip);
    return found == buffers.end() ? 0 : found->second;
}

unsigned WebAudio::SourceFor(uint32_t slot) {
    auto found = sources.find(slot);
    if (found == sources.end()) {
        ALuint source = 0;
        alGenSources(1, &source);
        found = sources.emplace(slot, source).first;
    }
    return found->second;
}

unsigned WebAudio::FreeVoice() {
    for (size_t i = 0; i < voices.size(); ++i) {
        const ALuint voice = voices[(nextVoice + i) % voices.size()];
        if (!IsPlaying(voice)) {
            nextVoice = (nextVoice + i + 1) % voices.size();
            return voice;
        }
    }
    // All busy: the oldest gives way to the newest.
    const ALuint oldest = voices[nextVoice];
    nextVoice = (nextVoice + 1) % voices.size();
    alSourceStop(oldest);
    return oldest;
}

void WebAudio::Start(unsigned source, unsigned buffer, const AudioCommand& command) {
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

void WebAudio::Play(Audio& audio) {
    if (context != nullptr) {
        for (const AudioCommand& command : audio.Pending()) {
            const unsigned buffer = command.clip != nullptr ? Buffer(command.clip) : 0;
            const auto found = sources.find(command.source);
            switch (command.kind) {
                case AudioCommand::Kind::Play:
                    if (buffer != 0) {
                        Start(SourceFor(command.source), buffer, command);
                    }
                    break;
                case AudioCommand::Kind::OneShot:
                    if (buffer != 0) {
                        Start(FreeVoice(), buffer, command);
                    }
                    break;
                case AudioCommand::Kind::Stop:
                    if (found != sources.end()) {
                        alSourceStop(found->second);
                    }
                    break;
                case AudioCommand::Kind::Volume:
                    if (found != sources.end()) {
                        alSourcef(found->second, AL_GAIN, command.volume);
                    }
                    break;
            }
        }
    }
    audio.Clear();
}

}  // namespace sw
