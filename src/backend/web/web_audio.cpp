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

}  // namespace

WebAudio::WebAudio() {
    device = alcOpenDevice(nullptr);
    context = device != nullptr ? alcCreateContext(device, nullptr) : nullptr;
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        emscripten_log(EM_LOG_WARN, "snipwire: this browser has no sound; playing without");
        context = nullptr;
        return;
    }
    player.emplace();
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
        player.reset();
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

void WebAudio::Play(Audio& audio) {
    if (player) {
        player->Play(audio.Pending(), [this](const char* clip) { return Buffer(clip); });
    }
    audio.Clear();
}

}  // namespace sw
