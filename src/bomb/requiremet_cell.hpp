#pragma once

#include <glm/vec4.hpp>

#include "bomb/wire_type.hpp"
#include "platform/component.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui.hpp"

namespace sw {

// One cell of the requirement row: a wire colour and how many wires of it are still to cut.
// Once its number reaches 0 it hides itself a second later, for good.
class RequiremetCell final : public ComponentOf<RequiremetCell> {
public:
    static constexpr float kHideDelaySeconds = 1.f;

    Ref<Image> backgroundImage;
    Ref<TextMesh> text;
    ColorRequirement requirementInfo;
    WireType type = WireType::yellow;

    void Start() override;

    void UpdateInfo(ColorRequirement info);
    glm::vec4 GetColorForType();
    void DisableSelf();

    std::span<const Method> Methods() const override;
};

}  // namespace sw
