#pragma once

#include <string>

#include "platform/component.hpp"

namespace sw {

// Two stored yes/no flags recording which tutorials were shown.
class TutorialManager final : public ComponentOf<TutorialManager> {
public:
    std::string levelEndDefuseKey = "levelEndDefuse";
    std::string gateCuttingKey = "gateCutting";

    void Awake() override;

    // The stored flag itself: true once the matching Shown... call has run.
    bool ShouldShowLevelEndDefuseTutorial() const { return GetKeyStoreBool(levelEndDefuseKey); }
    bool ShouldShowGateCuttingTutorial() const { return GetKeyStoreBool(gateCuttingKey); }
    void ShownLevelEndDefuseTutorial() { SetKeyStoreBool(levelEndDefuseKey, true); }
    void ShownGateCuttingTutorial() { SetKeyStoreBool(gateCuttingKey, true); }

    std::span<const Method> Methods() const override;

private:
    bool GetKeyStoreBool(const std::string& key) const;
    void SetKeyStoreBool(const std::string& key, bool value);
};

}  // namespace sw
