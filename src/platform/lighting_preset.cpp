/*
 * Switches the scene to one look and can turn that look's objects off again. Apply does not
 * remember what it replaces, so another preset's objects stay active until DisableObjects is
 * called on that preset.
 */
#include "platform/lighting_preset.hpp"

#include "platform/camera.hpp"

namespace sw {

void LightingPreset::Apply(GameObject* root) {
    if (Camera* camera = Camera::main(engine())) {
        camera->backgroundColor = backgroundColor;
    }
    for (const Ref<GameObject>& object : objects) {
        if (object) {
            object->SetActive(true);
        }
    }
    if (root != nullptr) {
        Dress(*root);
    }
    for (const Ref<GameObject>& group : groupRoots) {
        if (group) {
            Dress(*group);
        }
    }
}

void LightingPreset::DisableObjects() {
    for (const Ref<GameObject>& object : objects) {
        if (object) {
            object->SetActive(false);
        }
    }
}

void LightingPreset::Dress(const GameObject& part) const {
    std::vector<MeshRenderer*> renderers;
    part.GetComponentsInChildren(renderers, true);
    for (MeshRenderer* renderer : renderers) {
        // Each slot gets its own copy, so recolouring one renderer later leaves the preset alone.
        for (Material& each : renderer->materials) {
            each = material;
        }
    }
}

}  // namespace sw
