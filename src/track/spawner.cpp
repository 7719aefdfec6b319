/*
 * Draws a random plan of gates, collectibles and obstacles, then clones it into the scene.
 * GenerateNewSpawnData works through the quotas: RandomItemType picks a kind,
 * GetSpawnInformationOnType finds its template, and AddItemToSpawnData counts the item and keeps
 * it as the one the next is measured from. Spawn clears the old children, places a plan and stores
 * it in Settings. The counters and the previous item are reset in Destroy, which Spawn runs first,
 * and not when a plan is drawn, so a Spawn or Destroy must come between two drawings.
 */
#include "track/spawner.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"

namespace sw {

namespace {

constexpr glm::vec3 kForward{0.f, 0.f, 1.f};

}  // namespace

int Spawner::noOfGates() const {
    return LevelManager::Instance(engine()).noOfGates;
}

// One fewer than the gates, held between 2 and 10: 1 gate gives 2, 6 give 5, 15 give 10.
int Spawner::noOfCollectibles() const {
    return std::clamp(noOfGates() - 1, 2, 10);
}

SpawnData Spawner::GenerateNewSpawnData() {
    if (LevelManager::Instance(engine()).currentLevel <= 1) {
        // The field itself is cleared, since RandomItemType reads the same quota.
        noOfObstacles = 0;
    }
    auto items = std::make_shared<std::vector<ItemData>>();
    const int count = noOfCollectibles() + noOfGates() + noOfObstacles;
    items->reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        const ItemType type = RandomItemType();
        const ItemData entry = GetSpawnInformationOnType(type);
        float x = 0.f;
        if (type == ItemType::obstacle) {
            x = 2.5f * static_cast<float>(engine().random.Range(-1, 1));
        }
        const ItemData& previous = previousItemInformation;
        ItemData item;
        item.type = entry.type;
        item.spawnObject = entry.spawnObject;
        item.distanceAfterThisObject = entry.distanceAfterThisObject;
        // Each item stands its predecessor's distance further along z; x is not carried over.
        // After a reset the first lands at z 0, and with distances 10 and 8 the next two land at
        // 10 and 18.
        item.pos = {x, previous.pos.y + kForward.y * previous.distanceAfterThisObject,
                    previous.pos.z + kForward.z * previous.distanceAfterThisObject};
        item.scale = glm::vec3(1.f);
        AddItemToSpawnData(*items, item);
    }
    return {std::move(items), 1};
}

ItemType Spawner::RandomItemType() {
    ItemType candidates[3];
    int count = 0;
    if (spawnedCollectibleCount < noOfCollectibles()) {
        candidates[count++] = ItemType::collectible;
    }
    if (spawnedGateCount < noOfGates()) {
        candidates[count++] = ItemType::gate;
    }
    if (spawnedObstacleCount < noOfObstacles) {
        candidates[count++] = ItemType::obstacle;
    }
    // Avoids the same kind twice running while another is still due: {collectible, gate, obstacle}
    // after a gate becomes {collectible, obstacle}. Each kind is listed at most once, so at least
    // one remains. A reset previous item has the kind gate, so the first draw after a reset does
    // not pick a gate.
    if (count > 1) {
        auto* end = std::remove(candidates, candidates + count, previousItemInformation.type);
        count = static_cast<int>(end - candidates);
    }
    if (count == 0) {
        return ItemType::collectible;
    }
    return candidates[engine().random.Range(0, count)];
}

// The first entry of a kind wins. With no entries at all the result is a default item without a
// template, which Spawn leaves out.
ItemData Spawner::GetSpawnInformationOnType(ItemType type) const {
    for (const ItemData& entry : spawnObjectTypes) {
        if (entry.type == type) {
            return entry;
        }
    }
    // A kind without a template falls back to the first entry, which keeps its own kind.
    return spawnObjectTypes.empty() ? ItemData{} : spawnObjectTypes.front();
}

void Spawner::AddItemToSpawnData(std::vector<ItemData>& items, const ItemData& itemData) {
    items.push_back(itemData);
    CountItem(itemData.type);
    previousItemInformation = itemData;
}

void Spawner::UpdateSpawnedItemCount(ItemType type) {
    CountItem(type);
}

void Spawner::CountItem(ItemType type) {
    switch (type) {
        case ItemType::gate:
            ++spawnedGateCount;
            break;
        case ItemType::obstacle:
            ++spawnedObstacleCount;
            break;
        case ItemType::collectible:
            ++spawnedCollectibleCount;
            break;
        // Pools have no quota, so RandomItemType never picks one; here a pool enters a plan only
        // as the fallback template.
        case ItemType::pool:
            break;
    }
}

void Spawner::Destroy() {
    // At once, last child first: the new clones must be the spawner's only children.
    Transform& self = transform();
    for (int i = self.childCount() - 1; i >= 0; --i) {
        engine().DestroyImmediate(self.GetChild(i)->gameObject());
    }
    spawnedCollectibleCount = 0;
    spawnedGateCount = 0;
    spawnedObstacleCount = 0;
    previousItemInformation = ItemData{};
}

void Spawner::Spawn(const SpawnData& spawnData) {
    Destroy();
    Engine& e = engine();
    // Each placed item's record, kept until the layout is recorded, which reads them in place.
    std::vector<std::array<EventLog::Field, 4>> placedFields;
    std::vector<EventLog::Value> placed;
    if (spawnData.items) {
        // The spans in placed point into these arrays, so the vector must not grow past this
        // reserve, or they would dangle.
        placedFields.reserve(spawnData.items->size());
        placed.reserve(spawnData.items->size());
        for (const ItemData& item : *spawnData.items) {
            if (!item.spawnObject) {
                e.log.Log("Spawner: a planned item has no template; it is left out");
                continue;
            }
            const glm::vec3 at = item.pos + kForward * initialZOffset;
            GameObject& clone =
                e.Instantiate(*item.spawnObject, at, glm::quat(1, 0, 0, 0), &transform());
            clone.transform().localScale = item.scale;
            const glm::vec3 world = clone.transform().position();
            placedFields.push_back({{{"kind", ItemTypeName(item.type)},
                                     {"x", world.x},
                                     {"y", world.y},
                                     {"z", world.z}}});
            placed.emplace_back(std::span<const EventLog::Field>(placedFields.back()));
        }
    }
    // The level end's world position follows from the plan alone, so the layout record can come
    // ahead of the completion line while the level end is still placed after it.
    const bool placesEnd = spawnData.Count() > 0 && levelEndTemplate;
    glm::vec3 endAt{0.f};
    if (placesEnd) {
        const ItemData& last = spawnData.items->back();
        // Measured from the last planned item, even one left out above, and without
        // initialZOffset: z 50, distance 10 and levelEndZOffset 5 give 65.
        endAt = {0.f, last.pos.y, last.pos.z + last.distanceAfterThisObject + levelEndZOffset};
    }
    e.log.Record("layout",
                 {{"items", std::span<const EventLog::Value>(placed)}, {"end_z", endAt.z}});
    e.log.Log("Level spawn complete! (Object count: " + std::to_string(spawnData.Count()) + ")");
    Settings::Instance(engine()).previousSpawnData = spawnData;

    if (placesEnd) {
        e.Instantiate(*levelEndTemplate, endAt, glm::quat(1, 0, 0, 0), &transform());
    }
}

}  // namespace sw
