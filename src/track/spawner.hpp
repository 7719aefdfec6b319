#pragma once

#include <vector>

#include "platform/component.hpp"
#include "track/spawn_data.hpp"

namespace sw {

// Plans a level's track from the difficulty numbers and places it: every item is a clone of a
// template, a child of the spawner, with the level end after the last item.
class Spawner final : public ComponentOf<Spawner> {
public:
    std::vector<ItemData> spawnObjectTypes;
    Ref<GameObject> levelEndTemplate;
    int noOfObstacles = 0;
    float initialZOffset = 0.f;
    float levelEndZOffset = 0.f;
    int spawnedCollectibleCount = 0;
    int spawnedGateCount = 0;
    int spawnedObstacleCount = 0;
    ItemData previousItemInformation;

    int noOfGates() const;
    int noOfCollectibles() const;

    SpawnData GenerateNewSpawnData();
    ItemType RandomItemType();
    ItemData GetSpawnInformationOnType(ItemType type) const;
    void AddItemToSpawnData(std::vector<ItemData>& items, const ItemData& itemData);
    void UpdateSpawnedItemCount(ItemType type);
    void Spawn(const SpawnData& spawnData);
    void Destroy();

private:
    void CountItem(ItemType type);
};

}  // namespace sw
