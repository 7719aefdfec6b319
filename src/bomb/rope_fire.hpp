#pragma once

#include "bomb/orvex_rope.hpp"
#include "platform/component.hpp"

namespace sw {

// The flame on the fuse's spark: it follows the spark segment and goes out when the level
// ends either way.
class RopeFire final : public ComponentOf<RopeFire> {
public:
    Ref<OrvexRope> rope;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void DeactivateFire();
};

}  // namespace sw
