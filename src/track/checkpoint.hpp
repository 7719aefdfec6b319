#pragma once

#include <vector>

#include "platform/component.hpp"
#include "platform/mesh_renderer.hpp"

namespace sw {

class Flag;

// A checkpoint with its flags, which tip over the first time it is opened. Nothing in the
// game's own flow opens it; it is offered to the scene data.
class Checkpoint final : public ComponentOf<Checkpoint> {
public:
    enum class State { Idle = 0, Passed = 1 };

    std::vector<Ref<Flag>> flags;
    Ref<MeshRenderer> baseMeshRenderer;  // scene data; opening does not read it
    State state = State::Idle;

    // Opens every flag, in order, the first time only. withPerfectWord changes nothing.
    void Open(bool withPerfectWord);
};

}  // namespace sw
