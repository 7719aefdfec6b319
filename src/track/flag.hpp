#pragma once

#include "platform/component.hpp"
#include "platform/mesh_renderer.hpp"

namespace sw {

// One flag of a checkpoint; opening tips it over sideways.
class Flag final : public ComponentOf<Flag> {
public:
    Ref<MeshRenderer> flagMeshRenderer;  // scene data; opening does not read it

    // A quarter turn about the forward axis in 0.2 s. withPerfectWord changes nothing.
    void Open(bool withPerfectWord);
};

}  // namespace sw
