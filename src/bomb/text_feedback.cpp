#include "bomb/text_feedback.hpp"

#include <cstdio>

#include "flow/settings.hpp"
#include "platform/engine.hpp"

namespace sw {

void TextFeedback::SetText(float value) {
    // A small penalty rounds to -0, which is shown as "0" like any other nothing.
    if (value == 0.f) {
        value = 0.f;
    }
    char text[32];
    // %g: the shortest general form, so whole amounts show without a decimal point.
    std::snprintf(text, sizeof text, value > 0.f ? "+%g" : "%g", static_cast<double>(value));
    feedbackText->SetText(text);
    feedbackText->color = value > 0.f ? Settings::s(engine())->positiveTextColor
                                      : Settings::s(engine())->negativeTextColor;
}

void TextFeedback::OnCompletedAnim() {
    if (Transform* parent = transform().parent()) {
        engine().Destroy(parent->gameObject());
    }
}

std::span<const Component::Method> TextFeedback::Methods() const {
    static const Method methods[] = {SW_METHOD(TextFeedback, OnCompletedAnim)};
    return methods;
}

}  // namespace sw
