#include "platform/object_pool.hpp"

#include <algorithm>
#include <string>

#include "platform/engine.hpp"
#include "platform/singleton.hpp"

namespace sw {

ObjectPool& ObjectPool::Instance(Engine& engine) {
    return RegisteredInstance<ObjectPool>(engine, "ObjectPool");
}

void ObjectPool::Awake() {
    RegisterInstance(*this);
}

GameObject& ObjectPool::Spawn(const GameObject& original, const glm::vec3& position,
                              const glm::quat& rotation, Transform* parent) {
    ForgetDestroyed();
    for (Entry& entry : entries) {
        if (entry.spawned || entry.original.Get() != &original) {
            continue;
        }
        GameObject& object = *entry.object;
        Transform& t = object.transform();
        t.SetParent(parent, false);
        // Posed like a fresh clone before it wakes, so its OnEnable sees where it stands.
        t.localScale = original.transform().localScale;
        t.SetPosition(position);
        t.SetRotation(rotation);
        entry.spawned = true;
        object.SetActive(true);
        return object;
    }
    GameObject& made = engine().Instantiate(original, position, rotation, parent);
    entries.push_back({&original, &made, true});
    return made;
}

void ObjectPool::Despawn(GameObject& object) {
    ForgetDestroyed();
    if (!object.IsAlive()) {
        return;
    }
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const Entry& entry) { return entry.object == &object; });
    if (found == entries.end()) {
        engine().log.Log("ObjectPool: " + object.name + " was not spawned here; destroyed instead");
    }
    if (found == entries.end() || !found->original) {
        // Nothing could spawn it again; its entry goes once it reads as destroyed.
        engine().Destroy(object);
        return;
    }
    if (!found->spawned) {
        return;
    }
    found->spawned = false;
    object.SetActive(false);
    // Under the pool, so that clearing its old parent's children does not take it along.
    object.transform().SetParent(&transform(), false);
}

int ObjectPool::KeptCount() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const Entry& entry) {
        return !entry.spawned && entry.object && entry.original;
    }));
}

void ObjectPool::ForgetDestroyed() {
    std::erase_if(entries, [](const Entry& entry) { return !entry.object; });
}

}  // namespace sw
