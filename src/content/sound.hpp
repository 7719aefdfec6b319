#pragma once

namespace sw {
class Engine;
class Transform;
}  // namespace sw

namespace sw::content {

// The sound manager with its music and effects sources and the game's clips.
void BuildSound(Engine& engine);

// The sound switch on the settings panel: a button with an on and an off picture.
void AddSoundButton(Engine& engine, Transform& panel);

}  // namespace sw::content
