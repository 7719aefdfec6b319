#pragma once

#include <string>

namespace sw {

class Engine;

// A scene of the build list: a function that creates its objects.
struct SceneEntry {
    std::string name;
    void (*build)(Engine& engine);
};

}  // namespace sw
