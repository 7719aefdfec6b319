#include "platform/ease.hpp"

#include <cmath>
#include <numbers>

#include "platform/det_math.hpp"

namespace sw {
namespace {

constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kTwoPi = std::numbers::pi * 2.0;
// Back's in-out halves are each squeezed into half the time, so they need more overshoot to look
// as strong as the one-sided curves.
constexpr double kInOutBackBoost = 1.525;

// Every non-elastic curve is built from its "in" shape: "out" plays it backwards and upside down,
// "in-out" runs it over the first half and its mirror over the second.
template <typename In, typename... Args>
double Out(In in, double u, Args... args) {
    return 1.0 - in(1.0 - u, args...);
}

template <typename In, typename... Args>
double InOut(In in, double u, Args... args) {
    return u < 0.5 ? 0.5 * in(2.0 * u, args...) : 1.0 - 0.5 * in(2.0 - 2.0 * u, args...);
}

double InSine(double u) {
    return 1.0 - DetCos(u * kHalfPi);
}

double InPower(double u, int power) {
    // Multiplied out: pow's last bit differs between C libraries.
    double product = 1.0;
    for (int i = 0; i < power; ++i) {
        product *= u;
    }
    return product;
}

double InExpo(double u) {
    return DetExp2(10.0 * (u - 1.0));
}

double InCirc(double u) {
    return 1.0 - std::sqrt(1.0 - u * u);
}

double InBack(double u, double overshoot) {
    return u * u * ((overshoot + 1.0) * u - overshoot);
}

double OutBounce(double u) {
    constexpr double kScale = 7.5625;
    constexpr double kSpan = 2.75;
    if (u < 1.0 / kSpan) {
        return kScale * u * u;
    }
    if (u < 2.0 / kSpan) {
        u -= 1.5 / kSpan;
        return kScale * u * u + 0.75;
    }
    if (u < 2.5 / kSpan) {
        u -= 2.25 / kSpan;
        return kScale * u * u + 0.9375;
    }
    u -= 2.625 / kSpan;
    return kScale * u * u + 0.984375;
}

double InBounce(double u) {
    return 1.0 - OutBounce(1.0 - u);
}

// Elastic curves are written in real time rather than in fractions, so their period (and the
// phase shift that makes them start and end at rest) is measured in the units of duration.
struct Elastic {
    double amplitude;
    double period;
    double phase;
};

Elastic MakeElastic(double amplitude, double period, double defaultPeriod) {
    const double p = period > 0.0 ? period : defaultPeriod;
    // A swing smaller than the distance travelled cannot reach the target, so it is raised to it.
    if (!(amplitude >= 1.0)) {
        return {1.0, p, p / 4.0};
    }
    return {amplitude, p, p / kTwoPi * DetAsin(1.0 / amplitude)};
}

double Wave(const Elastic& e, double time) {
    return e.amplitude * DetSin((time - e.phase) * kTwoPi / e.period);
}

double InElastic(double u, double d, const Elastic& e) {
    return -DetExp2(10.0 * (u - 1.0)) * Wave(e, (u - 1.0) * d);
}

double OutElastic(double u, double d, const Elastic& e) {
    return DetExp2(-10.0 * u) * Wave(e, u * d) + 1.0;
}

double InOutElastic(double u, double d, const Elastic& e) {
    const double t = 2.0 * u - 1.0;
    if (t < 0.0) {
        return -0.5 * DetExp2(10.0 * t) * Wave(e, t * d);
    }
    return 0.5 * DetExp2(-10.0 * t) * Wave(e, t * d) + 1.0;
}

// u is strictly inside (0, 1); the ends are settled by the caller.
double Inside(Ease ease, double u, double d, double s, double period) {
    switch (ease) {
        case Ease::Linear:
            return u;
        case Ease::InSine:
            return InSine(u);
        case Ease::OutSine:
            return Out(InSine, u);
        case Ease::InOutSine:
            return InOut(InSine, u);
        case Ease::InQuad:
            return InPower(u, 2);
        case Ease::OutQuad:
            return Out(InPower, u, 2);
        case Ease::InOutQuad:
            return InOut(InPower, u, 2);
        case Ease::InCubic:
            return InPower(u, 3);
        case Ease::OutCubic:
            return Out(InPower, u, 3);
        case Ease::InOutCubic:
            return InOut(InPower, u, 3);
        case Ease::InQuart:
            return InPower(u, 4);
        case Ease::OutQuart:
            return Out(InPower, u, 4);
        case Ease::InOutQuart:
            return InOut(InPower, u, 4);
        case Ease::InQuint:
            return InPower(u, 5);
        case Ease::OutQuint:
            return Out(InPower, u, 5);
        case Ease::InOutQuint:
            return InOut(InPower, u, 5);
        case Ease::InExpo:
            return InExpo(u);
        case Ease::OutExpo:
            return Out(InExpo, u);
        case Ease::InOutExpo:
            return InOut(InExpo, u);
        case Ease::InCirc:
            return InCirc(u);
        case Ease::OutCirc:
            return Out(InCirc, u);
        case Ease::InOutCirc:
            return InOut(InCirc, u);
        case Ease::InElastic:
            return InElastic(u, d, MakeElastic(s, period, 0.3 * d));
        case Ease::OutElastic:
            return OutElastic(u, d, MakeElastic(s, period, 0.3 * d));
        case Ease::InOutElastic:
            return InOutElastic(u, d, MakeElastic(s, period, 0.45 * d));
        case Ease::InBack:
            return InBack(u, s);
        case Ease::OutBack:
            return Out(InBack, u, s);
        case Ease::InOutBack:
            return InOut(InBack, u, s * kInOutBackBoost);
        case Ease::InBounce:
            return InBounce(u);
        case Ease::OutBounce:
            return OutBounce(u);
        case Ease::InOutBounce:
            return InOut(InBounce, u);
    }
    return u;
}

}  // namespace

float EaseValue(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
    if (!(duration > 0.f)) {
        return 1.f;
    }
    const double u = static_cast<double>(time) / duration;
    if (!(u > 0.0)) {
        return 0.f;
    }
    if (u >= 1.0) {
        return 1.f;
    }
    return static_cast<float>(Inside(ease, u, duration, overshootOrAmplitude, period));
}

}  // namespace sw
