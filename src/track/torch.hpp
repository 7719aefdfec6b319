#pragma once

#include "platform/component.hpp"

namespace sw {

// A flame beside the track: touching the bomb's fuse moves the spark to the segment it
// touched, on every touch.
class Torch final : public ComponentOf<Torch> {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sw
