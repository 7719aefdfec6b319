#pragma once

#include "platform/animator.hpp"
#include "platform/component.hpp"

namespace sw {

// A mesh bound to a body's skeleton: the renderer poses the mesh named by `mesh` from
// `animator` while it hangs below the animator's object. Without an animator (none set, or
// destroyed when the body went limp), or once taken off the body, the mesh lies as physics and
// its own transform leave it.
class SkinnedMeshRenderer final : public ComponentOf<SkinnedMeshRenderer> {
public:
    const char* mesh = "body";
    Ref<Animator> animator;
};

}  // namespace sw
