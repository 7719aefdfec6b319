/*
 * Rolls once per grid cell and places a pickup where the roll succeeds.
 */
#include "track/collectible_set.hpp"

#include "platform/engine.hpp"

namespace sw {

void CollectibleSet::Start() {
    // The last column's index, which also centres the row.
    colHelper = noOfColumns - 1;
    if (!collectibleTemplate) {
        engine().log.Log("CollectibleSet: no pickup template; the set stays empty");
        return;
    }
    Random& random = engine().random;
    for (int row = 0; row < noOfRows; ++row) {
        for (int column = 0; column <= colHelper; ++column) {
            // Rolls are 0 to 99, so 0 never places and 1 always does.
            if (likelinessToSpawn * 100.f > static_cast<float>(random.Range(0, 100))) {
                PlaceCollectible(row, column);
            }
        }
    }
}

void CollectibleSet::PlaceCollectible(int row, int column) {
    GameObject& pickup = engine().Instantiate(*collectibleTemplate, &transform());
    // Three columns spaced 2 apart land at -2, 0 and 2.
    const float across =
        (static_cast<float>(column) - static_cast<float>(colHelper) * 0.5f) * columnSeperation;
    pickup.transform().localPosition = {across, 0.f, static_cast<float>(row) * rowSeperation};
}

}  // namespace sw
