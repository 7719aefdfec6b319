#include "platform/audio.hpp"

#include "platform/engine.hpp"

namespace sw {

Audio::Audio() {
    pending.reserve(64);
}

void Audio::Queue(const AudioCommand& command) {
    if (log != nullptr && command.clip != nullptr &&
        (command.kind == AudioCommand::Kind::Play || command.kind == AudioCommand::Kind::OneShot)) {
        log->Record("sound", {{"clip", command.clip}});
    }
    pending.push_back(command);
}

void Audio::PlayClipAtPoint(const char* clip, const glm::vec3& position, float volume) {
    Queue({AudioCommand::Kind::OneShot, UINT32_MAX, clip, volume, 1.f, false, position});
}

void AudioSource::Awake() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    if (clip == nullptr) {
        return;
    }
    playing = true;
    engine().audio.Queue({AudioCommand::Kind::Play, Slot(), clip, mute ? 0.f : volume, pitch, loop,
                          transform().position()});
}

void AudioSource::Stop() {
    if (!playing) {
        return;
    }
    playing = false;
    engine().audio.Queue(
        {AudioCommand::Kind::Stop, Slot(), clip, 0.f, pitch, loop, transform().position()});
}

void AudioSource::PlayOneShot(const char* oneShotClip, float volumeScale) {
    if (oneShotClip == nullptr || mute) {
        return;
    }
    engine().audio.Queue({AudioCommand::Kind::OneShot, Slot(), oneShotClip, volume * volumeScale,
                          pitch, false, transform().position()});
}

void AudioSource::Refresh() {
    engine().audio.Queue({AudioCommand::Kind::Volume, Slot(), clip, mute ? 0.f : volume, pitch,
                          loop, transform().position()});
}

}  // namespace sw
