/*
 * Starts two tweens and a timed call together; the timer, not the tweens, triggers the end event.
 */
#include "platform/animation_clip.hpp"

#include "platform/engine.hpp"

namespace sw {

void AnimationClip::Start() {
    Transform& t = transform();
    t.localScale = glm::vec3(startScale);
    Tweens& tweens = engine().tweens;
    tweens.LocalMove(t, t.localPosition + rise, duration).SetEase(riseEase);
    // Scaling takes the first 30% of the time: 0.3 seconds of a 1 second clip.
    tweens.Scale(t, endScale, duration * 0.3f).SetEase(Ease::OutBack);
    Invoke("Finish", duration);
}

void AnimationClip::Finish() {
    // A missing target or method name ends the clip quietly.
    if (Component* target = endTarget.Get(); target != nullptr && endMethod != nullptr) {
        target->CallMethod(endMethod);
    }
}

std::span<const Component::Method> AnimationClip::Methods() const {
    static const Method methods[] = {SW_METHOD(AnimationClip, Finish)};
    return methods;
}

}  // namespace sw
