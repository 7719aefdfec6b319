#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sw {

// One line of an input script. x and y are pixels with the origin at the bottom-left; they are
// not clamped to the screen, so a script can press off-screen on purpose.
struct ScriptEvent {
    enum class Kind { Press, Move, Release, Tap, Button, Type };

    double time;  // game seconds
    Kind kind;
    float x = 0, y = 0;  // Press, Move and Tap
    std::string button;  // Button: the UI button's name
    std::string text;    // Type: the words typed, one space apart
};

struct InputScript {
    std::vector<ScriptEvent> events;  // in file order; times never decrease
};

// Text is lines of `<seconds> press|move|tap <x> <y>`, `<seconds> release` or
// `<seconds> button <name>`, `<seconds> type <text>`; '#' starts a comment. A tap stays one event
// here: the player expands it. On failure, error is "SCRIPTNAME:LINE: why" and out is left as it
// was.
bool ParseInputScript(std::string_view text, std::string_view scriptName, InputScript& out,
                      std::string& error);
// As ParseInputScript, named by path; an unreadable file gives "PATH: cannot read file".
bool LoadInputScript(const std::string& path, InputScript& out, std::string& error);

}  // namespace sw
