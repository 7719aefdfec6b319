#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/component.hpp"

namespace sw {

class Engine;

// What the game asked of the sound device this frame. A backend with a device plays them; the
// headless one only records them.
struct AudioCommand {
    enum class Kind { Play, Stop, OneShot, Volume, Release };
    Kind kind;
    uint32_t source;   // the AudioSource's slot, for Play, Stop, Volume and Release
    const char* clip;  // a clip name from the game's sound set
    float volume;
    float pitch;
    bool loop;
    glm::vec3 position;
};

// The engine's side of the sound device: a queue of commands, emptied by the backend after each
// frame. Reserved once, so queuing never allocates in a steady frame.
class Audio {
public:
    // Seconds of a clip at pitch 1; 0 for a clip it does not know.
    using ClipLengths = float (*)(std::string_view clip);

    Audio();

    void Queue(const AudioCommand& command);

    const std::vector<AudioCommand>& Pending() const { return pending; }
    void Clear() { pending.clear(); }

    // The clip set's lengths decide when a source stops playing, the same with a sound device
    // and without one. A clip of unknown length plays until it is stopped.
    ClipLengths clipLengths = nullptr;
    float ClipLength(const char* clip) const;

private:
    std::vector<AudioCommand> pending;
};

// Plays clips from its object: one clip of its own (music, a loop) and one-shots. Every clip
// it starts, and every stop of a playing clip, is written to the event log as "sound", with
// the object's name as the source.
class AudioSource final : public ComponentOf<AudioSource> {
public:
    const char* clip = nullptr;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    // A temporary emitter: its object goes once its clip has ended.
    bool destroyWhenDone = false;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play();
    void Stop();
    void PlayOneShot(const char* oneShotClip, float volumeScale = 1.f);
    // Sends a changed volume or mute to the device.
    void Refresh();
    // Until Stop, or until a clip that does not loop has ended on the game clock.
    bool isPlaying() const;

private:
    void Record(const char* startedClip, float startedVolume, bool startedLoop) const;

    bool playing = false;
    double endTime = 0.0;  // game clock; 0 while the clip loops or its length is unknown
};

// Plays a clip once from a new object at a point, which destroys itself when the clip ends.
AudioSource& PlayClipAtPoint(Engine& engine, const char* clip, const glm::vec3& position,
                             float volume = 1.f);

}  // namespace sw
