#pragma once

#include <glm/vec3.hpp>

#include "platform/audio.hpp"
#include "platform/component.hpp"

namespace sw {

// The game's music and effects, and the player's sound switch. Music loops on `background`;
// outcome music and the ticking play on the effects source `audioSource`, which never
// interrupts a clip still playing there; short effects play from temporary emitters at the
// camera, so they overlap freely.
class SoundManager final : public ComponentOf<SoundManager> {
public:
    // The registered manager, or null in a scene without sound.
    static SoundManager* Instance(const Engine& engine);

    const char* backgroundMusic = nullptr;
    const char* win = nullptr;
    const char* winMusic = nullptr;
    const char* loseMusic = nullptr;
    const char* pop = nullptr;
    const char* explode = nullptr;
    const char* cut = nullptr;
    const char* cutFail = nullptr;
    const char* timer = nullptr;
    Ref<AudioSource> audioSource;
    Ref<AudioSource> background;
    const char* lastClip = nullptr;
    glm::vec3 camPos{0.f};

    void Awake() override;
    void Start() override;
    void Update() override;

    bool IsSoundOn() const;
    void SetSound(bool on);
    void PlayMusicOnLoop();
    void Win();
    void Collect();
    void Cut();
    void CutFail();
    void Explode();
    void PlayTimer();
    void StopTimer();
    void PlayWinMusic();
    void PlayLoseMusic();
    void Stop(AudioSource* a);
    void StopAllSounds();
    void ContinueAllSounds();

    std::span<const Method> Methods() const override;

private:
    void Play(const char* a, bool looping, AudioSource* source, float vol = 1.f, float pitch = 1.f);
    void PlaySingleAudioShot(const char* a, float vol = 1.f);
};

}  // namespace sw
