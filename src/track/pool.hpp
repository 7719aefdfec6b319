#pragma once

#include "platform/component.hpp"

namespace sw {

// A puddle: the runner slows down while it stands in it. Overlapping puddles are not counted,
// so leaving one of them gives the runner its full speed back.
class Pool final : public ComponentOf<Pool> {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace sw
