#pragma once

#include "platform/component.hpp"

namespace sw {

// A body mesh posed by the nearest animator on its object or above; the renderer makes the
// body named by `mesh` and, once that animator is gone, lets it fall limp.
class SkinnedMeshRenderer final : public ComponentOf<SkinnedMeshRenderer> {
public:
    const char* mesh = "body";
};

}  // namespace sw
