#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/component.hpp"

namespace sw {

// Keeps despawned objects, inactive, for the next spawn of the same template, so objects that
// come and go often cost a clone only the first time. The pool lives with its scene: what it
// keeps goes with it on a scene load.
class ObjectPool final : public ComponentOf<ObjectPool> {
public:
    // The one the scene registered; asking before there is one is a wiring fault.
    static ObjectPool& Instance(Engine& engine);

    void Awake() override;

    // A kept clone of the template, active again at the given pose under the given parent, or
    // a new clone when none is kept.
    GameObject& Spawn(const GameObject& original, const glm::vec3& position,
                      const glm::quat& rotation, Transform* parent = nullptr);
    // Deactivates a spawned object and keeps it for reuse. A destroyed object is forgotten; an
    // object the pool did not spawn (a log line says so), or whose template is gone, is
    // destroyed.
    void Despawn(GameObject& object);

    // Objects kept for reuse, ready to spawn.
    int KeptCount() const;

private:
    struct Entry {
        Ref<const GameObject> original;
        Ref<GameObject> object;
        bool spawned;
    };

    void ForgetDestroyed();

    std::vector<Entry> entries;
};

}  // namespace sw
