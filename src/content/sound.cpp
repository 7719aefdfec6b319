/*
 * Sets up the game's audio objects and the switch that turns sound on and off. BuildSound gives
 * the engine its source of clip lengths, then creates a SoundManager with clip names and two audio
 * sources. AddSoundButton builds a button whose press goes to a SoundButtonController, which holds
 * the two pictures for the on and off states.
 */
#include "content/sound.hpp"

#include "content/panels.hpp"
#include "content/sound_clips.hpp"
#include "platform/audio.hpp"
#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui.hpp"
#include "ui/sound_button_controller.hpp"
#include "ui/sound_manager.hpp"

namespace sw::content {

namespace {

constexpr glm::vec4 kOnColor{0.30f, 0.80f, 0.40f, 1.f};
constexpr glm::vec4 kOffColor{0.55f, 0.55f, 0.58f, 1.f};

AudioSource& AddSource(Engine& engine, Transform& parent, const char* name) {
    return engine.CreateGameObject(name, &parent).AddComponent<AudioSource>();
}

// Leaves the anchors at RectTransform's defaults and sets only offset and size.
GameObject& AddRectObject(Engine& engine, Transform& parent, const char* name, glm::vec2 position,
                          glm::vec2 size) {
    GameObject& object = engine.CreateGameObject(name, &parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

// Picture and caption share one object, at the same place and size as the button, so the two
// states lie exactly over each other.
Image& AddStateImage(Engine& engine, Transform& button, const char* name, const char* caption,
                     const glm::vec4& color) {
    GameObject& object = AddRectObject(engine, button, name, {0.f, 0.f}, {460.f, 150.f});
    Image& image = object.AddComponent<Image>();
    image.color = color;
    TextMesh& text = object.AddComponent<TextMesh>();
    text.SetText(caption);
    text.fontSize = 64.f;
    return image;
}

}  // namespace

void BuildSound(Engine& engine) {
    // Set before any source is created here, so lengths are available from the start.
    engine.audio.clipLengths = &SoundClipLength;
    GameObject& object = engine.CreateGameObject("SoundManager");
    SoundManager& sound = object.AddComponent<SoundManager>();
    // These names must match the clip tables in sound_clips.cpp exactly. A misspelt one raises no
    // error there: its length is 0 and its samples are empty.
    sound.backgroundMusic = "backgroundMusic";
    sound.win = "win";
    sound.winMusic = "winMusic";
    sound.loseMusic = "loseMusic";
    sound.pop = "pop";
    sound.explode = "explode";
    sound.cut = "cut";
    sound.cutFail = "cutFail";
    sound.timer = "timer";
    // Music and effects get separate sources, both children of the manager's object.
    sound.background = &AddSource(engine, object.transform(), "music");
    sound.audioSource = &AddSource(engine, object.transform(), "effects");
}

void AddSoundButton(Engine& engine, Transform& panel) {
    GameObject& button = AddRectObject(engine, panel, "sound", {0.f, 0.f}, {460.f, 150.f});
    SoundButtonController& controller = button.AddComponent<SoundButtonController>();
    button.AddComponent<Button>().AddListener(controller, "ToggleSound");
    AddButtonAnimation(button);
    controller.soundOnImage =
        &AddStateImage(engine, button.transform(), "SoundOn", "Sound: on", kOnColor);
    controller.soundOffImage =
        &AddStateImage(engine, button.transform(), "SoundOff", "Sound: off", kOffColor);
}

}  // namespace sw::content
