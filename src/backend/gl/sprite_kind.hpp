#pragma once

#include <utility>
#include <vector>

namespace sw {

// What a sprite's name asks the renderer to draw. A name that starts with a capital is a word,
// drawn as text.
enum class SpriteKind { Plain, Skull, Cross, Gear, Star, Vignette, Glow, Word };

// Sprite names are string constants, so each distinct name is read once and then known by its
// address: drawing a sprite costs no string compare.
class SpriteKinds {
public:
    SpriteKind Of(const char* sprite);

private:
    std::vector<std::pair<const char*, SpriteKind>> known;
};

}  // namespace sw
