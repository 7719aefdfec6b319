#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/game_object.hpp"

namespace sw {

// The kind of a track item.
enum class ItemType { gate = 0, obstacle = 1, collectible = 2, pool = 3 };

const char* ItemTypeName(ItemType type);

// One planned track item: what to clone, where, and how far the next item stands from it.
struct ItemData {
    ItemType type = ItemType::gate;
    Ref<GameObject> spawnObject;
    float distanceAfterThisObject = 0.f;
    glm::vec3 pos{0.f};
    glm::vec3 scale{0.f};
};

// A layout plan. The item list is shared, never changed once drawn: the retry memory and the
// placed track hold the same list.
struct SpawnData {
    std::shared_ptr<const std::vector<ItemData>> items;
    int zoneIndex = 0;

    size_t Count() const { return items ? items->size() : 0; }
};

}  // namespace sw
