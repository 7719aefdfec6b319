#pragma once

#include "platform/component.hpp"

namespace sw {

// The attribution service's presence in the scene, on an object of its own; it stays for the
// rest of the run so the service can follow the session across scene loads.
class AttributionAgent final : public ComponentOf<AttributionAgent> {
public:
    void Awake() override;
};

}  // namespace sw
