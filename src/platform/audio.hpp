#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/component.hpp"

namespace sw {

class EventLog;

// What the game asked of the sound device this frame. A backend with a device plays them; the
// headless one only records them.
struct AudioCommand {
    enum class Kind { Play, Stop, OneShot, Volume };
    Kind kind;
    uint32_t source;   // the AudioSource's slot, for Play, Stop and Volume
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
    Audio();

    void Queue(const AudioCommand& command);
    // A one-shot at a point in the world, with no source to stop it.
    void PlayClipAtPoint(const char* clip, const glm::vec3& position, float volume = 1.f);

    const std::vector<AudioCommand>& Pending() const { return pending; }
    void Clear() { pending.clear(); }

    EventLog* log = nullptr;

private:
    std::vector<AudioCommand> pending;
};

// Plays clips from its object: one clip of its own (music, a loop) and one-shots.
class AudioSource final : public ComponentOf<AudioSource> {
public:
    const char* clip = nullptr;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void Awake() override;
    void OnDisable() override;

    void Play();
    void Stop();
    void PlayOneShot(const char* oneShotClip, float volumeScale = 1.f);
    // Sends a changed volume or mute to the device.
    void Refresh();
    bool isPlaying() const { return playing; }

private:
    bool playing = false;
};

}  // namespace sw
