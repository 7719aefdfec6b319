/*
 * Gives each item kind the word the layout record uses; a value outside the enum reads as "gate".
 */
#include "track/spawn_data.hpp"

namespace sw {

const char* ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::gate:
            return "gate";
        case ItemType::obstacle:
            return "obstacle";
        case ItemType::collectible:
            return "collectible";
        case ItemType::pool:
            return "pool";
    }
    return "gate";
}

}  // namespace sw
