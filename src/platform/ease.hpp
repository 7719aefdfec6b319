#pragma once

namespace sw {

// The easing curves a tween can follow.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween that names no ease follows.
constexpr Ease kDefaultEase = Ease::OutQuad;
// Back curves' overshoot and elastic curves' amplitude when the caller sets none.
constexpr float kDefaultOvershoot = 1.70158f;

// How far along the curve a tween is `time` into `duration`: 0 at the start and 1 at the end,
// with back and elastic curves leaving [0, 1] in between. Time outside [0, duration] is held at
// the nearer end (NaN at the start) and a duration <= 0 is already finished, so a late or empty
// tween still lands exactly on its target.
// overshootOrAmplitude is the overshoot of back curves and the amplitude of elastic ones (below 1
// acts as 1). period is the elastic wobble length in the units of duration; 0, or a negative or
// NaN value, picks 0.3 of the duration (0.45 for InOutElastic).
float EaseValue(Ease ease, float time, float duration,
                float overshootOrAmplitude = kDefaultOvershoot, float period = 0.f);

}  // namespace sw
