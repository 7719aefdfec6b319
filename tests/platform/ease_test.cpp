#include "platform/ease.hpp"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace sw {
namespace {

std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        all.push_back(static_cast<Ease>(i));
    }
    return all;
}

struct KnownPoint {
    Ease ease;
    float u;
    float expected;
    float overshootOrAmplitude = kDefaultOvershoot;
};

TEST(EaseValue, MatchesHandWorkedPoints) {
    const KnownPoint points[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 0.29289322f},      // 1 - cos(pi/4)
        {Ease::OutSine, 0.5f, 0.70710678f},     // sin(pi/4)
        {Ease::InOutSine, 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      // 1 - 0.5^2
        {Ease::InOutQuad, 0.25f, 0.125f},  // 0.5 * 0.5^2
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},  // 0.5 * 0.5^3
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f},  // 1 - 0.5 * 0.5^5
        {Ease::InExpo, 0.5f, 0.03125f},        // 2^-5
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},  // 0.5 * 2^-5
        {Ease::InOutExpo, 0.75f, 0.984375f},
        {Ease::InCirc, 0.5f, 0.13397460f},     // 1 - sqrt(0.75)
        {Ease::OutCirc, 0.5f, 0.86602540f},    // sqrt(0.75)
        {Ease::InOutCirc, 0.25f, 0.0669873f},  // (1 - sqrt(0.75)) / 2
        // 0.25 * (2.70158 * 0.5 - 1.70158)
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        // With no overshoot the back curve is a plain cubic.
        {Ease::InBack, 0.5f, 0.125f, 0.f},
        // s = 1.70158 * 1.525 = 2.5949095; 0.5 * 0.25 * (3.5949095 * 0.5 - 2.5949095)
        {Ease::InOutBack, 0.25f, -0.09968184f},
        {Ease::InOutBack, 0.75f, 1.09968184f},
        // One point on each arc: 7.5625 * (u - c)^2 + k.
        {Ease::OutBounce, 0.2f, 0.3025f},       // 7.5625 * 0.04
        {Ease::OutBounce, 0.5f, 0.765625f},     // c = 1.5 / 2.75, (u - c)^2 = 1/484
        {Ease::OutBounce, 0.8f, 0.94f},         // c = 2.25 / 2.75, (u - c)^2 = 1/3025
        {Ease::OutBounce, 0.95f, 0.98453125f},  // c = 2.625 / 2.75, (u - c)^2 = 1/48400
        {Ease::InBounce, 0.5f, 0.234375f},      // 1 - 0.765625
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutBounce, 0.75f, 0.8828125f},
        // a = 1, p = 0.3, s = p/4: phase 2pi * (0.5 - 0.075) / 0.3 = 17pi/6, sin = 1/2.
        {Ease::OutElastic, 0.5f, 1.015625f, 1.f},  // 1 + 2^-5 / 2
        // Phase 2pi * (-0.5 - 0.075) / 0.3 = -23pi/6, sin = 1/2.
        {Ease::InElastic, 0.5f, -0.015625f, 1.f},
        // An amplitude below 1 cannot reach the target and acts as 1.
        {Ease::OutElastic, 0.5f, 1.015625f, 0.5f},
        // a = 2, p = 0.45, s = p / 2pi * asin(1/2) = 0.0375.
        // u = 0.25: phase 2pi * (-0.5 - 0.0375) / 0.45 = -43pi/18; -2^-5 * sin(290 deg).
        {Ease::InOutElastic, 0.25f, 0.02936539f, 2.f},
        // u = 0.5: the halves meet, e.g. the second gives 1 + sin(-pi/6).
        {Ease::InOutElastic, 0.5f, 0.5f, 2.f},
        // u = 0.75: phase 2pi * (0.5 - 0.0375) / 0.45 = 37pi/18; 1 + 2^-5 * sin(10 deg).
        {Ease::InOutElastic, 0.75f, 1.00542651f, 2.f},
    };
    for (const KnownPoint& p : points) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(p.ease) << " u " << p.u);
        EXPECT_NEAR(EaseValue(p.ease, p.u, 1.f, p.overshootOrAmplitude), p.expected, 1e-6f);
    }
}

// The elastic curves written out again in long double, straight from their definition in real
// time, so the float code is checked against an independent derivation.
long double ReferenceElastic(Ease ease, long double time, long double d, long double a,
                             long double p) {
    if (time <= 0) {
        return 0;
    }
    if (time >= d) {
        return 1;
    }
    constexpr long double kPi = std::numbers::pi_v<long double>;
    if (p == 0) {
        p = (ease == Ease::InOutElastic ? 0.45L : 0.3L) * d;
    }
    long double s = p / 4;
    if (a < 1) {
        a = 1;
    } else {
        s = p / (2 * kPi) * std::asin(1 / a);
    }
    const auto wave = [&](long double t) { return a * std::sin((t * d - s) * 2 * kPi / p); };
    if (ease == Ease::OutElastic) {
        const long double u = time / d;
        return std::pow(2.0L, -10 * u) * wave(u) + 1;
    }
    if (ease == Ease::InElastic) {
        const long double u = time / d - 1;
        return -std::pow(2.0L, 10 * u) * wave(u);
    }
    const long double u = time / (d / 2) - 1;
    if (u < 0) {
        return -0.5L * std::pow(2.0L, 10 * u) * wave(u);
    }
    return 0.5L * std::pow(2.0L, -10 * u) * wave(u) + 1;
}

TEST(EaseValue, ElasticCurvesMatchLongDoubleReference) {
    struct Setting {
        float amplitude;
        float period;
        float duration;
    };
    const Setting settings[] = {
        {kDefaultOvershoot, 0.f, 1.f},
        {2.f, 0.f, 1.f},
        {0.5f, 0.f, 1.f},   // acts as amplitude 1
        {1.f, 0.2f, 2.f},   // explicit period, longer tween
        {3.f, 0.5f, 0.8f},  // period longer than half the tween
    };
    const float fractions[] = {0.f, 0.05f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.95f, 1.f};
    for (Ease ease : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
        for (const Setting& s : settings) {
            for (float u : fractions) {
                const float time = u * s.duration;
                SCOPED_TRACE(testing::Message()
                             << "ease " << static_cast<int>(ease) << " amp " << s.amplitude
                             << " period " << s.period << " d " << s.duration << " u " << u);
                const long double expected =
                    ReferenceElastic(ease, time, s.duration, s.amplitude, s.period);
                EXPECT_NEAR(EaseValue(ease, time, s.duration, s.amplitude, s.period),
                            static_cast<double>(expected), 1e-6);
            }
        }
    }
}

TEST(EaseValue, ElasticWithABadPeriodFallsBackToTheUsualOne) {
    for (Ease ease : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
        for (float period : {-0.2f, std::numeric_limits<float>::quiet_NaN()}) {
            for (float u : {0.25f, 0.6f}) {
                SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(ease) << " period "
                                                << period << " u " << u);
                EXPECT_EQ(EaseValue(ease, u, 1.f, 2.f, period), EaseValue(ease, u, 1.f, 2.f, 0.f));
            }
        }
    }
}

TEST(EaseValue, EveryCurveStartsAtZeroAndEndsAtOneWithoutAJump) {
    struct Setting {
        float duration;
        float overshootOrAmplitude;
        float period;
    };
    const Setting settings[] = {{1.f, kDefaultOvershoot, 0.f}, {0.37f, 3.f, 0.1f}};
    constexpr float kNearEnd = 1e-6f;
    for (Ease ease : AllEases()) {
        for (const Setting& s : settings) {
            SCOPED_TRACE(testing::Message()
                         << "ease " << static_cast<int>(ease) << " d " << s.duration);
            const auto at = [&](float u) {
                return EaseValue(ease, u * s.duration, s.duration, s.overshootOrAmplitude,
                                 s.period);
            };
            EXPECT_EQ(EaseValue(ease, 0.f, s.duration, s.overshootOrAmplitude, s.period), 0.f);
            EXPECT_EQ(EaseValue(ease, s.duration, s.duration, s.overshootOrAmplitude, s.period),
                      1.f);
            // The exact ends are pinned; the curve itself must also arrive there.
            EXPECT_NEAR(at(kNearEnd), 0.f, 5e-3f);
            EXPECT_NEAR(at(1.f - kNearEnd), 1.f, 5e-3f);
        }
    }
}

TEST(EaseValue, TimeIsMeasuredAsAFractionOfTheDuration) {
    for (Ease ease : AllEases()) {
        for (float duration : {0.5f, 4.f}) {
            for (float u : {0.2f, 0.5f, 0.7f}) {
                SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(ease) << " d "
                                                << duration << " u " << u);
                EXPECT_NEAR(EaseValue(ease, u * duration, duration), EaseValue(ease, u, 1.f),
                            1e-5f);
            }
        }
    }
}

TEST(EaseValue, OutOfRangeInputsSettleOnAnEnd) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float time;
        float duration;
        float expected;
    };
    const Case cases[] = {
        {0.f, 0.f, 1.f},    // an empty tween is already finished
        {0.5f, 0.f, 1.f},   // ... whatever the time
        {0.f, -1.f, 1.f},   // a negative duration counts as empty
        {0.f, kNaN, 1.f},   // and so does a broken one
        {-0.5f, 1.f, 0.f},  // not started yet
        {1.5f, 1.f, 1.f},   // overran by a frame
        {kNaN, 1.f, 0.f},   // a broken clock holds the start
    };
    for (Ease ease : AllEases()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(ease) << " time "
                                            << c.time << " d " << c.duration);
            EXPECT_EQ(EaseValue(ease, c.time, c.duration), c.expected);
        }
    }
}

// Apart from elastic, whose wobble keeps its phase rather than mirroring, each out curve is its in
// curve turned half a turn, and each in-out curve is symmetric about its midpoint.
TEST(EaseValue, MirroredCurvesAgree) {
    struct Family {
        Ease in;
        Ease out;
        Ease inOut;
    };
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const Family& f : families) {
        for (float u : {0.1f, 0.3f, 0.45f, 0.6f, 0.9f}) {
            SCOPED_TRACE(testing::Message() << "in " << static_cast<int>(f.in) << " u " << u);
            EXPECT_NEAR(EaseValue(f.out, u, 1.f), 1.f - EaseValue(f.in, 1.f - u, 1.f), 1e-6f);
            EXPECT_NEAR(EaseValue(f.inOut, u, 1.f), 1.f - EaseValue(f.inOut, 1.f - u, 1.f), 1e-6f);
        }
    }
}

}  // namespace
}  // namespace sw
