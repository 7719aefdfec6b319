#pragma once

#include <vector>

#include "bomb/wire_type.hpp"
#include "platform/component.hpp"
#include "platform/mesh_renderer.hpp"

namespace sw {

// A coloured arch on the track. Running through it cuts one wire of its colour, or counts a
// mistake; a black gate cuts the black wire, which sets the bomb off.
class Gate final : public ComponentOf<Gate> {
public:
    bool isUsed = false;
    WireType type = WireType::yellow;
    std::vector<Ref<MeshRenderer>> handles;
    Ref<GameObject> plierObject;
    Ref<GameObject> blackGateObject;
    bool isRandomType = true;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    ColorRequirement GetRandomRequirement() const;

private:
    glm::vec4 GetColorForType();
    void SetupAppearance(const glm::vec4& color, float duration = 0.f);
    void FlyPliersTo(Transform& plierTarget);
};

}  // namespace sw
