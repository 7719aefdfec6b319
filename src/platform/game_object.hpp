#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.hpp"
#include "platform/transform.hpp"

namespace sw {

// A node of the scene: a name, a tag, a layer, an active flag, a transform and components.
// Game objects are made by the Engine (CreateGameObject, Instantiate) and owned by it.
class GameObject final : public Object {
public:
    explicit GameObject(Engine& engine);
    ~GameObject() override;

    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() const { return *transformComponent; }
    Engine& engine() const { return *owningEngine; }

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const { return activeInTree; }
    void SetActive(bool value);
    bool CompareTag(std::string_view other) const { return tag == other; }
    // Templates are kept out of the running scene: no hooks, no physics, never found.
    bool isTemplate() const { return templateObject; }

    // Between frames and outside a build the component wakes before this returns; should its
    // Awake destroy its own object (a duplicate manager does), the returned reference is
    // already gone. The object must be alive: debug builds stop otherwise.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        Attach(std::move(owned));
        return component;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& component : components) {
            if (component->template Is<T>() && component->IsAlive()) {
                return static_cast<T*>(component.get());
            }
        }
        return nullptr;
    }

    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : components) {
            if (component->template Is<T>() && component->IsAlive()) {
                out.push_back(static_cast<T*>(component.get()));
            }
        }
    }

    // This object first, then its children depth first. Inactive children are skipped unless
    // includeInactive; this object itself is searched either way, as callers expect.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (int i = 0; i < transform().childCount(); ++i) {
            const GameObject& child = transform().GetChild(i)->gameObject();
            if (!child.IsAlive() || (!includeInactive && !child.activeSelf())) {
                continue;
            }
            if (T* found = child.GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        GetComponents(out);
        for (int i = 0; i < transform().childCount(); ++i) {
            const GameObject& child = transform().GetChild(i)->gameObject();
            if (child.IsAlive() && (includeInactive || child.activeSelf())) {
                child.GetComponentsInChildren(out, includeInactive);
            }
        }
    }

    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    // Objects made later have larger numbers; the engine's list keeps them in this order.
    uint64_t CreationOrder() const { return creationOrder; }

    size_t ComponentCount() const { return components.size(); }
    Component& ComponentAt(size_t index) const { return *components[index]; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    // Wakes or puts to sleep this tree when its activity in the hierarchy has flipped.
    void OnActivityChanged(bool wasActiveInHierarchy);
    void OnParentChanged(bool wasActiveInHierarchy);
    void MarkTreeTemplate();
    // Works activeInHierarchy out again for this object and those below it, after its own
    // active flag or its parent changed.
    void RefreshActiveInTree();
    void MarkTreeDestroyed();

    Engine* owningEngine;
    Transform* transformComponent = nullptr;
    // From the block pool, like the components themselves: a scene load makes hundreds.
    std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>> components;
    bool active = true;
    // Whether this object and every ancestor are active: asked for each object every pass of
    // the frame, so kept rather than walked up to the root each time.
    bool activeInTree = true;
    bool templateObject = false;
    bool surviveLoads = false;
    bool pendingRelease = false;
    // Place in the engine's list of objects, which keeps the order they were made in.
    uint64_t creationOrder = 0;
    // FrameHook bits of the components that have started: the engine's lists of objects to
    // call each frame, one a hook, hold this one for each bit.
    uint8_t frameHooks = 0;
};

template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

inline Transform& Component::transform() const {
    return owner->transform();
}
inline Engine& Component::engine() const {
    return owner->engine();
}

}  // namespace sw
