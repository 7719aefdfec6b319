/*
 * Turns calls on an audio source into commands queued for the backend, and writes starts and stops
 * to the event log. Whether a source still plays is worked out from the game clock and the clip's
 * length, never asked of the device. Each command copies the source's slot, settings and position
 * at the time of the call, so a later change of volume or mute needs Refresh to reach the device.
 */
#include "platform/audio.hpp"

#include <cmath>

#include "platform/engine.hpp"

namespace sw {

namespace {

// Volumes are gains set in code (0.1, 0.35): written as such, not as their nearest float.
double LoggedVolume(float volume) {
    // 0.1f widens to 0.10000000149; scaled it is 1000.0000149, which rounds to 1000 and is logged
    // as 0.1.
    return std::round(static_cast<double>(volume) * 10000.0) / 10000.0;
}

}  // namespace

Audio::Audio() {
    pending.reserve(64);
}

void Audio::Queue(const AudioCommand& command) {
    pending.push_back(command);
}

float Audio::ClipLength(const char* clip) const {
    return clipLengths != nullptr && clip != nullptr ? clipLengths(clip) : 0.f;
}

void AudioSource::Awake() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::Update() {
    // A source that was never started also counts as done, so an emitter must be playing before
    // its first Update.
    if (destroyWhenDone && !isPlaying()) {
        engine().Destroy(gameObject());
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    engine().audio.Queue(
        {AudioCommand::Kind::Release, Slot(), clip, 0.f, pitch, false, transform().position()});
}

bool AudioSource::isPlaying() const {
    // The flag stays set when a clip runs out; only the clock tells that it ended.
    return playing && (endTime <= 0.0 || engine().time.time < endTime);
}

void AudioSource::Record(const char* startedClip, float startedVolume, bool startedLoop) const {
    engine().log.Record("sound", {{"clip", startedClip},
                                  {"source", gameObject().name},
                                  {"volume", LoggedVolume(startedVolume)},
                                  {"loop", startedLoop}});
}

void AudioSource::Play() {
    if (clip == nullptr) {
        return;
    }
    Engine& e = engine();
    const float length = e.audio.ClipLength(clip);
    playing = true;
    // At time 10, a 3 second clip at pitch 1.5 ends at 12. A pitch of zero or less counts as 1
    // here, which keeps the division valid.
    endTime = loop || length <= 0.f ? 0.0 : e.time.time + length / (pitch > 0.f ? pitch : 1.f);
    // A muted source still starts, at gain 0, and keeps its timing.
    const float gain = mute ? 0.f : volume;
    e.audio.Queue(
        {AudioCommand::Kind::Play, Slot(), clip, gain, pitch, loop, transform().position()});
    Record(clip, gain, loop);
}

void AudioSource::Stop() {
    if (!isPlaying()) {
        // The clip had already ended by itself or never started: no command and no log entry.
        playing = false;
        return;
    }
    playing = false;
    engine().audio.Queue(
        {AudioCommand::Kind::Stop, Slot(), clip, 0.f, pitch, loop, transform().position()});
    engine().log.Record("sound", {{"stop", true}, {"source", gameObject().name}});
}

void AudioSource::PlayOneShot(const char* oneShotClip, float volumeScale) {
    if (oneShotClip == nullptr || mute) {
        return;
    }
    // One-shots leave playing and endTime alone, so isPlaying and Stop do not know of them.
    const float gain = volume * volumeScale;
    engine().audio.Queue({AudioCommand::Kind::OneShot, Slot(), oneShotClip, gain, pitch, false,
                          transform().position()});
    Record(oneShotClip, gain, false);
}

void AudioSource::Refresh() {
    engine().audio.Queue({AudioCommand::Kind::Volume, Slot(), clip, mute ? 0.f : volume, pitch,
                          loop, transform().position()});
}

AudioSource& PlayClipAtPoint(Engine& engine, const char* clip, const glm::vec3& position,
                             float volume) {
    GameObject& emitter = engine.CreateGameObject("oneshot");
    // Placed before Play, which copies the position into its command.
    emitter.transform().SetPosition(position);
    AudioSource& source = emitter.AddComponent<AudioSource>();
    source.clip = clip;
    source.volume = volume;
    source.destroyWhenDone = true;
    source.Play();
    return source;
}

}  // namespace sw
