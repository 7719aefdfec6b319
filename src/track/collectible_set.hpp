#pragma once

#include "platform/component.hpp"

namespace sw {

// Fills a small grid with time pickups at random when it starts: rows run forward from the
// set's origin, columns are centred on it. Drawn anew each time the set is placed.
class CollectibleSet final : public ComponentOf<CollectibleSet> {
public:
    Ref<GameObject> collectibleTemplate;
    int noOfRows = 1;
    int noOfColumns = 1;
    float likelinessToSpawn = 0.5f;  // 0 to 1: the chance that a cell gets a pickup
    float rowSeperation = 1.f;
    float columnSeperation = 1.f;

    void Start() override;

private:
    void PlaceCollectible(int row, int column);

    int colHelper = 0;
};

}  // namespace sw
