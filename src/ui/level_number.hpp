#pragma once

#include "platform/component.hpp"

namespace sw {

// A label showing the stored level number, or the next one.
class LevelNumber final : public ComponentOf<LevelNumber> {
public:
    bool showWithText = false;
    bool showNextLevel = false;

    void Start() override;
};

}  // namespace sw
