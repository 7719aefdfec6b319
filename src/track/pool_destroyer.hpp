#pragma once

#include "platform/component.hpp"

namespace sw {

// Hands its object back to the object pool when the object is destroyed, so the pool does
// not keep a dead object for reuse.
class PoolDestroyer final : public ComponentOf<PoolDestroyer> {
public:
    void OnDestroy() override;
};

}  // namespace sw
