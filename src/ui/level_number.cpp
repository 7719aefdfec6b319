#include "ui/level_number.hpp"

#include <cstdio>

#include "platform/engine.hpp"
#include "platform/text_mesh.hpp"

namespace sw {

namespace {

constexpr const char* kLevelKey = "levelCount";

}  // namespace

// Without the key the label keeps its authored text.
void LevelNumber::Start() {
    TextMesh* text = GetComponent<TextMesh>();
    const Prefs& prefs = engine().prefs;
    if (text == nullptr || !prefs.HasKey(kLevelKey)) {
        return;
    }
    const long long n =
        static_cast<long long>(prefs.GetInt(kLevelKey, 1)) + (showNextLevel ? 1 : 0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, showWithText ? "Level %lld" : "%lld", n);
    text->SetText(buffer);
}

}  // namespace sw
