#pragma once

#include <vector>

#include "platform/component.hpp"

namespace sw {

class Gate;

// A row of gates: it shuffles them and shows one to three, never three traps or three gates
// the bomb has no use for.
class GateTrio final : public ComponentOf<GateTrio> {
public:
    std::vector<Ref<Gate>> gates;
    int noOfGates = 1;

    // After its gates, so the checks see the colours they drew.
    int StartOrder() const override { return 1; }
    void Start() override;

private:
    void ShuffleList();
};

}  // namespace sw
