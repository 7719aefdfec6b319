#include "platform/det_math.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sw {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
// pi/2 split so that k times the first part is exact for |k| < 2^20.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kLn2 = 0.69314718055994530942;

// x reduced to r in about -pi/4..pi/4 with x = r + quadrant * pi/2.
double Reduce(double x, int& quadrant) {
    const double k = std::round(x / kHalfPi);
    // k is a whole number: below 2^53 it converts exactly, and the integer remainder is fmod's
    // (sign and all) without the library call, which cost as much as the rest of a sine.
    quadrant = std::abs(k) < 0x1p53 ? static_cast<int>(static_cast<int64_t>(k) % 4)
                                    : static_cast<int>(std::fmod(k, 4.0));
    quadrant = quadrant < 0 ? quadrant + 4 : quadrant;
    return (x - k * kHalfPiHigh) - k * kHalfPiLow;
}

// Taylor series, with terms enough for |r| <= pi/4 and a little more.
double SinKernel(double r) {
    const double r2 = r * r;
    // Nested from the highest power down, so each line adds the next lower term.
    double sum = -1.0 / 1307674368000.0 + r2 / 355687428096000.0;
    sum = 1.0 / 6227020800.0 + r2 * sum;
    sum = -1.0 / 39916800.0 + r2 * sum;
    sum = 1.0 / 362880.0 + r2 * sum;
    sum = -1.0 / 5040.0 + r2 * sum;
    sum = 1.0 / 120.0 + r2 * sum;
    sum = -1.0 / 6.0 + r2 * sum;
    return r + r * r2 * sum;
}

double CosKernel(double r) {
    const double r2 = r * r;
    double sum = -1.0 / 87178291200.0 + r2 / 20922789888000.0;
    sum = 1.0 / 479001600.0 + r2 * sum;
    sum = -1.0 / 3628800.0 + r2 * sum;
    sum = 1.0 / 40320.0 + r2 * sum;
    sum = -1.0 / 720.0 + r2 * sum;
    sum = 1.0 / 24.0 + r2 * sum;
    return 1.0 - 0.5 * r2 + r2 * r2 * sum;
}

// atan for |t| <= tan(pi/16), as a Taylor series.
double AtanKernel(double t) {
    const double t2 = t * t;
    double sum = 0.0;
    for (int k = 14; k >= 0; --k) {
        sum = 1.0 / (2 * k + 1) - t2 * sum;
    }
    return t * sum;
}

}  // namespace

double DetSin(double x) {
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    // For x = 3, k is 2 and r is about -0.1416, so the result is -sin(r), about 0.1411.
    switch (quadrant) {
        case 0:
            return SinKernel(r);
        case 1:
            return CosKernel(r);
        case 2:
            return -SinKernel(r);
        default:
            return -CosKernel(r);
    }
}

double DetCos(double x) {
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    switch (quadrant) {
        case 0:
            return CosKernel(r);
        case 1:
            return -SinKernel(r);
        case 2:
            return -CosKernel(r);
        default:
            return SinKernel(r);
    }
}

double DetTan(double x) {
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    const double s = SinKernel(r);
    const double c = CosKernel(r);
    // In odd quadrants sine and cosine swap and one changes sign, hence -c / s.
    return quadrant % 2 == 0 ? s / c : -c / s;
}

double DetAtan(double x) {
    if (std::isnan(x)) {
        return x;
    }
    const double a = std::fabs(x);
    // Above 1 the reciprocal is used, and line by line the angle is then taken from pi/2: atan(3)
    // = pi/2 - atan(1/3), about 1.249.
    double t = a > 1.0 ? 1.0 / a : a;
    // Two half-angle steps: atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))).
    t = t / (1.0 + std::sqrt(1.0 + t * t));
    t = t / (1.0 + std::sqrt(1.0 + t * t));
    // Two halvings bring t from at most 1 down to at most tan(pi/16), the kernel's range; the
    // factor 4 undoes them.
    double angle = 4.0 * AtanKernel(t);
    angle = a > 1.0 ? kHalfPi - angle : angle;
    return std::copysign(angle, x);
}

double DetAtan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    if (x == 0.0 && y == 0.0) {
        // Signed zeros count: a negative zero x gives pi with the sign of y, a positive one gives
        // y itself.
        return std::signbit(x) ? std::copysign(kPi, y) : y;
    }
    // Dividing by the larger magnitude keeps the quotient within -1..1 and never divides by zero.
    if (std::fabs(y) > std::fabs(x)) {
        return std::copysign(kHalfPi, y) - DetAtan(x / y);
    }
    const double angle = DetAtan(y / x);
    if (x > 0.0) {
        return angle;
    }
    // Left half-plane: y = 1, x = -1 gives -pi/4 + pi = 3pi/4.
    return std::signbit(y) ? angle - kPi : angle + kPi;
}

double DetAsin(double x) {
    const double c = std::clamp(x, -1.0, 1.0);
    // The factored form keeps digits near 1 and -1 that 1 - c * c would lose.
    return DetAtan2(c, std::sqrt((1.0 - c) * (1.0 + c)));
}

double DetAcos(double x) {
    const double c = std::clamp(x, -1.0, 1.0);
    return DetAtan2(std::sqrt((1.0 - c) * (1.0 + c)), c);
}

double DetExp2(double x) {
    // Written negated so that NaN enters here too. Both limits lie beyond what a double can hold,
    // and they keep k within an int.
    if (!(x > -1100.0)) {
        return std::isnan(x) ? x : 0.0;
    }
    if (x > 1100.0) {
        return HUGE_VAL;
    }
    // 2^2.5 splits into k = 3 and f = -0.5 ln 2: e^f is about 0.7071, times 8 about 5.657.
    const double k = std::round(x);
    const double f = (x - k) * kLn2;
    // e^f for |f| <= ln2 / 2, as a Taylor series.
    double sum = 1.0;
    for (int n = 18; n >= 1; --n) {
        sum = 1.0 + f * sum / n;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

}  // namespace sw
