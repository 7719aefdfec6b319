#pragma once

#include "platform/component.hpp"

namespace sw {

// Marks an upgrade pickup in the scene data; it has no behaviour of its own.
class UpgradePickup final : public ComponentOf<UpgradePickup> {};

}  // namespace sw
