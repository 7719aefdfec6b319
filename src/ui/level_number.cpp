/*
 * Writes the stored level count, or that plus one, into the label once at start.
 */
#include "ui/level_number.hpp"

#include <cstdio>

#include "flow/game_settings.hpp"
#include "platform/engine.hpp"
#include "platform/text_mesh.hpp"

namespace sw {

// Without the key the label keeps its authored text.
void LevelNumber::Start() {
    TextMesh* text = GetComponent<TextMesh>();
    const Prefs& prefs = engine().prefs;
    if (text == nullptr || !prefs.HasKey(kLevelCountKey)) {
        return;
    }
    // Widened before the addition, so the largest int cannot overflow; a stored 4 with both flags
    // set reads "Level 5".
    const long long n =
        static_cast<long long>(prefs.GetInt(kLevelCountKey, 1)) + (showNextLevel ? 1 : 0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, showWithText ? "Level %lld" : "%lld", n);
    text->SetText(buffer);
}

}  // namespace sw
