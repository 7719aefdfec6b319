/*
 * Offsets the object from a remembered rest pose along half a sine wave, advanced by game time.
 */
#include "platform/animation.hpp"

#include <cmath>

#include "platform/det_math.hpp"
#include "platform/engine.hpp"

namespace sw {

void Animation::Awake() {
    restPosition = transform().localPosition;
    restScale = transform().localScale;
}

void Animation::Play() {
    // A restart midway keeps the old rest pose; reading the displaced one would make the object
    // drift with each replay.
    if (!playing) {
        restPosition = transform().localPosition;
        restScale = transform().localScale;
    }
    playing = true;
    elapsed = 0.f;
    Pose(0.f);
}

void Animation::Stop() {
    if (playing) {
        playing = false;
        Pose(0.f);
    }
}

void Animation::Update() {
    if (!playing) {
        return;
    }
    elapsed += engine().time.deltaTime;
    // Checked before the division, so a zero length stops here.
    if (elapsed >= length) {
        Stop();
        return;
    }
    Pose(elapsed / length);
}

void Animation::Pose(float fraction) {
    // The sine is 0 at the start and 1 at the half, where scaleBy 0.2 gives 1.2 times the rest
    // scale.
    const float bump = DetSin(fraction * 3.14159265f);
    transform().localPosition = restPosition + moveBy * bump;
    transform().localScale = restScale * (1.f + scaleBy * bump);
}

}  // namespace sw
