#include "platform/game_object.hpp"

#include "platform/assert.hpp"
#include "platform/engine.hpp"

namespace sw {

GameObject::GameObject(Engine& engine) : owningEngine(&engine) {
    Register(engine.registry);
}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInTree() {
    const Transform* parent =
        transformComponent == nullptr ? nullptr : transformComponent->parent();
    activeInTree = active && (parent == nullptr || parent->gameObject().activeInTree);
    if (transformComponent == nullptr) {
        return;
    }
    for (int i = 0; i < transformComponent->childCount(); ++i) {
        transformComponent->GetChild(i)->gameObject().RefreshActiveInTree();
    }
}

void GameObject::SetActive(bool value) {
    if (active == value) {
        return;
    }
    const bool wasActive = activeInHierarchy();
    active = value;
    RefreshActiveInTree();
    OnActivityChanged(wasActive);
}

void GameObject::OnActivityChanged(bool wasActiveInHierarchy) {
    const bool nowActive = activeInHierarchy();
    if (!IsAlive() || templateObject || wasActiveInHierarchy == nowActive) {
        return;
    }
    if (nowActive) {
        owningEngine->ActivateTree(*this);
    } else {
        owningEngine->SleepTree(*this);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    // A clone holds its slot since it was copied; a new component takes one now.
    if (component->Registry() == nullptr) {
        component->Register(owningEngine->registry);
    }
    if (transformComponent == nullptr) {
        // The first component of every object is its transform.
        SW_ASSERT(component->Is<Transform>());
        transformComponent = static_cast<Transform*>(component.get());
    }
    Component& attached = *component;
    components.push_back(std::move(component));
    // Adding to a destroyed object is a fault of the caller; in a release build the component
    // goes with its object, unwoken, and reads as destroyed from the start.
    SW_DEBUG_ASSERT(IsAlive());
    if (!IsAlive()) {
        attached.MarkDestroyed();
        return;
    }
    owningEngine->OnComponentAttached(attached);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    Physics::RefreshBodies(*this);
    // A template parent keeps its new children out of the scene, as it does its own, down to
    // the last grandchild.
    if (Transform* parent = transformComponent->parent()) {
        if (parent->gameObject().templateObject) {
            MarkTreeTemplate();
        }
    }
    OnActivityChanged(wasActiveInHierarchy);
}

void GameObject::MarkTreeTemplate() {
    templateObject = true;
    for (int i = 0; i < transformComponent->childCount(); ++i) {
        transformComponent->GetChild(i)->gameObject().MarkTreeTemplate();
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
