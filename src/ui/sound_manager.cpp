#include "ui/sound_manager.hpp"

#include <vector>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/singleton.hpp"

namespace sw {

namespace {

constexpr const char* kSoundKey = "Sound";
constexpr float kMusicVolume = 0.1f;
constexpr float kOutcomeVolume = 0.35f;
constexpr float kTimerVolume = 0.15f;
constexpr float kStopTimerDelay = 0.1f;

}  // namespace

SoundManager* SoundManager::Instance(const Engine& engine) {
    return FindInstance<SoundManager>(engine);
}

// A second manager is left alone: it plays its own music, but nobody reaches it.
void SoundManager::Awake() {
    if (FindInstance<SoundManager>(engine()) == nullptr) {
        RegisterInstance(*this);
    }
}

void SoundManager::Start() {
    PlayMusicOnLoop();
}

void SoundManager::Update() {
    if (const Camera* camera = Camera::main(engine())) {
        camPos = camera->transform().position();
    }
}

// Only an absent key or exactly 1 is on.
bool SoundManager::IsSoundOn() const {
    const Prefs& prefs = engine().prefs;
    return !prefs.HasKey(kSoundKey) || prefs.GetInt(kSoundKey, 0) == 1;
}

void SoundManager::SetSound(bool on) {
    engine().prefs.SetInt(kSoundKey, on ? 1 : 0);
    if (on) {
        ContinueAllSounds();
        return;
    }
    lastClip = audioSource ? audioSource->clip : nullptr;
    Stop(audioSource.Get());
    Stop(background.Get());
}

// Not guarded by the effects source: the music starts even while an outcome plays there.
void SoundManager::PlayMusicOnLoop() {
    if (!IsSoundOn() || backgroundMusic == nullptr || !background) {
        return;
    }
    background->clip = backgroundMusic;
    background->loop = true;
    background->volume = kMusicVolume;
    background->Play();
}

void SoundManager::Win() {
    PlaySingleAudioShot(win, 1.f);
}

void SoundManager::Collect() {
    PlaySingleAudioShot(pop, 0.1f);
}

void SoundManager::Cut() {
    PlaySingleAudioShot(cut, 0.3f);
}

void SoundManager::CutFail() {
    PlaySingleAudioShot(cutFail, 0.2f);
}

// The lose music comes later with the bomb's own explosion, so the delayed stop never cuts it.
void SoundManager::Explode() {
    PlaySingleAudioShot(explode, 0.5f);
    Stop(audioSource.Get());
    Invoke("StopTimer", kStopTimerDelay);
}

void SoundManager::PlayTimer() {
    Stop(background.Get());
    Play(timer, false, audioSource.Get(), kTimerVolume);
}

void SoundManager::StopTimer() {
    Stop(audioSource.Get());
}

void SoundManager::PlayWinMusic() {
    Stop(background.Get());
    Play(winMusic, false, audioSource.Get(), kOutcomeVolume);
}

void SoundManager::PlayLoseMusic() {
    Stop(background.Get());
    Play(loseMusic, false, audioSource.Get(), kOutcomeVolume);
}

void SoundManager::Stop(AudioSource* a) {
    if (a != nullptr) {
        a->Stop();
    }
}

void SoundManager::StopAllSounds() {
    std::vector<AudioSource*> sources;
    engine().FindObjectsOfType(sources);
    for (AudioSource* source : sources) {
        if (source->isPlaying()) {
            source->Stop();
        }
    }
}

// The clip loops from here on: an outcome music that had already ended is heard again.
void SoundManager::ContinueAllSounds() {
    if (lastClip != nullptr && audioSource && !audioSource->isPlaying()) {
        Play(lastClip, true, audioSource.Get(), kOutcomeVolume, 1.f);
    }
}

// Every caller passes the effects source; whatever it passes, a clip still playing on the
// effects source wins.
void SoundManager::Play(const char* a, bool looping, AudioSource* source, float vol, float pitch) {
    if (!IsSoundOn() || (audioSource && audioSource->isPlaying()) || a == nullptr ||
        source == nullptr) {
        return;
    }
    source->clip = a;
    source->loop = looping;
    source->volume = vol;
    source->pitch = pitch;
    source->Play();
}

void SoundManager::PlaySingleAudioShot(const char* a, float vol) {
    if (IsSoundOn() && a != nullptr) {
        PlayClipAtPoint(engine(), a, camPos, vol);
    }
}

std::span<const Component::Method> SoundManager::Methods() const {
    static const Method methods[] = {
        SW_METHOD(SoundManager, PlayMusicOnLoop), SW_METHOD(SoundManager, Win),
        SW_METHOD(SoundManager, Collect),         SW_METHOD(SoundManager, Cut),
        SW_METHOD(SoundManager, CutFail),         SW_METHOD(SoundManager, Explode),
        SW_METHOD(SoundManager, PlayTimer),       SW_METHOD(SoundManager, StopTimer),
        SW_METHOD(SoundManager, PlayWinMusic),    SW_METHOD(SoundManager, PlayLoseMusic),
        SW_METHOD(SoundManager, StopAllSounds),   SW_METHOD(SoundManager, ContinueAllSounds),
    };
    return methods;
}

}  // namespace sw
