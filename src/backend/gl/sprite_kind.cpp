/*
 * Sorts sprite names into kinds of drawing: a few exact names first, then the case of the first
 * letter. SpriteKinds keeps each answer under the name's address.
 */
#include "backend/gl/sprite_kind.hpp"

#include <cctype>
#include <cstring>

namespace sw {
namespace {

SpriteKind KindNamed(const char* sprite) {
    constexpr std::pair<const char*, SpriteKind> kNamed[] = {
        {"skull", SpriteKind::Skull},       {"cross", SpriteKind::Cross},
        {"gear", SpriteKind::Gear},         {"star", SpriteKind::Star},
        {"vignette", SpriteKind::Vignette}, {"glow", SpriteKind::Glow},
    };
    for (const auto& [name, kind] : kNamed) {
        if (std::strcmp(sprite, name) == 0) {
            return kind;
        }
    }
    // The cast matters because isupper is undefined for negative chars. An empty name gives Plain.
    return std::isupper(static_cast<unsigned char>(sprite[0])) ? SpriteKind::Word
                                                               : SpriteKind::Plain;
}

}  // namespace

SpriteKind SpriteKinds::Of(const char* sprite) {
    for (const auto& [name, kind] : known) {
        // Compares addresses, not letters: equal names at two addresses get two entries of the
        // same kind.
        if (name == sprite) {
            return kind;
        }
    }
    const SpriteKind kind = KindNamed(sprite);
    known.emplace_back(sprite, kind);
    return kind;
}

}  // namespace sw
