#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "bomb/wire_type.hpp"
#include "platform/component.hpp"
#include "platform/mesh_renderer.hpp"

namespace sw {

class Diffuser;

// One wire on the bomb, drawn as two halves meeting at the cut point. Cutting it swings the
// halves apart, fades them and sparks; during the run the halves then shrink away.
class Wire final : public ComponentOf<Wire> {
public:
    using Type = WireType;

    bool isCut = false;
    Ref<Diffuser> diffuser;
    Ref<GameObject> topWire;
    Ref<GameObject> bottomWire;
    std::vector<Ref<MeshRenderer>> wireRoot;
    Ref<GameObject> blackWireImage;
    Ref<MeshRenderer> bottomRenderer;
    Ref<MeshRenderer> topRenderer;
    Ref<GameObject> sparkParticles;
    Ref<GameObject> collectionParticles;
    Ref<Transform> sparkPos;
    Ref<Transform> plierTarget;
    float bottomMaxXRot = 15.f;
    float bottomMinZRot = 0.f;
    float bottomMaxZRot = -15.f;
    float cutAnimationDuration = 0.5f;
    ColorInfo info;
    Type type = Type::yellow;

    void Awake() override;

    void Init(const ColorInfo& colorInfo);
    // False when the wire was already cut. A gate's cut runs 0.25 s later, once its pliers
    // have reached the wire.
    bool CutWire(bool gateCut = false);
    void ExecuteCutSequence();
    void Spark();

    std::span<const Method> Methods() const override;

private:
    void SwingHalf(GameObject& half, MeshRenderer& renderer, const glm::vec3& toEuler,
                   const glm::vec4& faded);
    void Burst();
};

// The darker shade a cut wire fades to: same hue, 0.7 less saturation, value 0.6.
glm::vec4 FadedWireColor(const glm::vec4& color);

}  // namespace sw
