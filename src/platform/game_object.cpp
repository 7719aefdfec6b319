#include "platform/game_object.hpp"

#include "platform/engine.hpp"

namespace sw {

GameObject::GameObject(Engine& engine) : owningEngine(&engine) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transformComponent; t != nullptr; t = t->parent()) {
        if (!t->gameObject().active) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value) {
        return;
    }
    const bool wasActive = activeInHierarchy();
    active = value;
    const bool nowActive = activeInHierarchy();
    if (!IsAlive() || templateObject || wasActive == nowActive) {
        return;
    }
    if (nowActive) {
        // During a scene build everything wakes together, in creation order, at the end.
        if (owningEngine->batchDepth == 0) {
            owningEngine->WakeTree(*this);
        }
    } else {
        owningEngine->SleepTree(*this);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    if (transformComponent == nullptr) {
        transformComponent = dynamic_cast<Transform*>(component.get());
    }
    Component& attached = *component;
    components.push_back(std::move(component));
    owningEngine->OnComponentAttached(attached);
}

void GameObject::OnParentChanged() {
    // A template parent keeps its new children out of the scene, as it does its own.
    if (Transform* parent = transformComponent->parent()) {
        if (parent->gameObject().templateObject) {
            templateObject = true;
        }
    }
}

void GameObject::MarkTreeDestroyed() {
    for (auto& component : components) {
        component->MarkDestroyed();
    }
    MarkDestroyed();
    for (int i = 0; i < transformComponent->childCount(); ++i) {
        transformComponent->GetChild(i)->gameObject().MarkTreeDestroyed();
    }
}

}  // namespace sw
