#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "bomb/wire_type.hpp"
#include "platform/game_object.hpp"

namespace sw {

// The preference key of the level reached: the level flow, the level number, the debug menu and
// the launch options all read or write it.
inline constexpr const char* kLevelCountKey = "levelCount";

// The settings asset: authored values every part of the game reads through Settings::s.
// Only the order of `colors` changes at run time (the bomb reverses it each time it wires up).
struct GameSettings {
    struct StaticKeys {
        std::string levelCount;
        std::string gemCount;
        std::string playerName;
    };

    bool debugMode = false;
    bool shouldUseLoader = false;
    float playerSpeed = 0.f;
    float playerAcceleration = 0.f;
    float jumpHeight = 0.f;
    glm::vec4 positiveColor{1.f};
    glm::vec4 negativeColor{1.f};
    glm::vec4 positiveBombLightColor{1.f};
    glm::vec4 positiveTextColor{1.f};
    glm::vec4 negativeTextColor{1.f};
    glm::vec4 negativeBombLightColor{1.f};
    std::vector<std::string> failOutcomeText;
    std::vector<std::string> winOutcomeText;
    Ref<GameObject> feedbackTemplate;
    std::vector<ColorInfo> colors;
    StaticKeys staticKeys;
};

}  // namespace sw
