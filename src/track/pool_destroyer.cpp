#include "track/pool_destroyer.hpp"

#include "platform/game_object.hpp"
#include "platform/object_pool.hpp"
#include "platform/singleton.hpp"

namespace sw {

void PoolDestroyer::OnDestroy() {
    // Removing this component alone leaves the object where it is. Without a pool nothing can
    // hold the object, and none is made just to be told.
    if (!gameObject().IsAlive() && FindInstance<ObjectPool>(engine())) {
        FindInstance<ObjectPool>(engine())->Despawn(gameObject());
    }
}

}  // namespace sw
