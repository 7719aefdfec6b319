#pragma once

#include "platform/component.hpp"
#include "platform/text_mesh.hpp"

namespace sw {

// The floating text that shows how much time a pickup added or took.
class TextFeedback final : public ComponentOf<TextFeedback> {
public:
    Ref<TextMesh> feedbackText;

    // "+3" in the positive colour; "-2" and "0" in the negative one.
    void SetText(float value);
    // The end of the feedback animation: the whole feedback clone goes.
    void OnCompletedAnim();

    std::span<const Method> Methods() const override;
};

}  // namespace sw
