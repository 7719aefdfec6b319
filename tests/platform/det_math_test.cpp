#include "platform/det_math.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace sw {
namespace {

constexpr double kPi = std::numbers::pi;

// Compared with the C library over the ranges the game reaches and beyond; a slip in a series
// coefficient or in a quadrant shows up as an error far above these bounds.
TEST(DetMathTest, AgreesWithTheCLibrary) {
    double worst[7] = {};
    for (int i = -200000; i <= 200000; ++i) {
        // The spacing widens slowly with i, which keeps the samples off a regular grid. The factor
        // runs from 0.98 to 1.02, so x runs from -980 to 1020.
        const double x = i * 0.005 * (1.0 + 1e-7 * i);
        worst[0] = std::max(worst[0], std::fabs(DetSin(x) - std::sin(x)));
        worst[1] = std::max(worst[1], std::fabs(DetCos(x) - std::cos(x)));
        // Close to a pole a tiny difference in the reduced angle becomes a huge one in the
        // tangent, so those points are left out. Elsewhere the error is relative once the tangent
        // exceeds 1.
        if (std::fabs(std::cos(x)) > 1e-3) {
            worst[2] = std::max(worst[2], std::fabs(DetTan(x) - std::tan(x)) /
                                              std::max(1.0, std::fabs(std::tan(x))));
        }
        const double across = i % 7 - 3.0;
        worst[3] = std::max(worst[3], std::fabs(DetAtan2(x, across) - std::atan2(x, across)));
        const double unit = i / 200000.0;
        worst[4] = std::max(worst[4], std::fabs(DetAsin(unit) - std::asin(unit)));
        worst[5] = std::max(worst[5], std::fabs(DetAcos(unit) - std::acos(unit)));
        const double power = i / 4000.0;
        // Relative error, since the values span 2^-50 to 2^50 and no absolute bound would suit
        // both ends.
        worst[6] =
            std::max(worst[6], std::fabs(DetExp2(power) - std::exp2(power)) / std::exp2(power));
    }
    const char* const names[] = {"sin", "cos", "tan", "atan2", "asin", "acos", "exp2"};
    for (int f = 0; f < 7; ++f) {
        EXPECT_LT(worst[f], 2e-15) << names[f];
    }
}

TEST(DetMathTest, FloatFormsStayWithinAFloatsRounding) {
    float worst = 0.f;
    for (int i = -100000; i <= 100000; ++i) {
        const float x = static_cast<float>(i) * 1e-4f * 3.3f;
        worst = std::max(worst, std::fabs(DetSin(x) - std::sin(x)));
        worst = std::max(worst, std::fabs(DetCos(x) - std::cos(x)));
        const float unit = static_cast<float>(i) * 1e-5f;
        worst = std::max(worst, std::fabs(DetAsin(unit) - std::asin(unit)));
        worst = std::max(worst, std::fabs(DetAcos(unit) - std::acos(unit)));
        worst = std::max(worst, std::fabs(DetAtan2(x, 0.7f) - std::atan2(x, 0.7f)));
    }
    // Two roundings to float can part by one unit in the last place, 2.4e-7 near pi.
    EXPECT_LE(worst, 5e-7f);
}

TEST(DetMathTest, EdgesMatchTheCLibrary) {
    struct Case {
        double got;
        double expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Arguments of asin and acos beyond 1 in size act as the nearest end: -2 gives -pi/2, where
    // the C library gives NaN.
    const Case cases[] = {
        {DetSin(0.0), 0.0},
        {DetCos(0.0), 1.0},
        {DetSin(kPi / 2), 1.0},
        {DetCos(kPi), -1.0},
        {DetAtan2(0.0, 0.0), 0.0},
        {DetAtan2(0.0, -0.0), kPi},
        {DetAtan2(-0.0, -1.0), -kPi},
        {DetAtan2(1.0, 0.0), kPi / 2},
        {DetAtan2(-1.0, 0.0), -kPi / 2},
        {DetAtan2(inf, 1.0), kPi / 2},
        {DetAtan(inf), kPi / 2},
        {DetAsin(1.0), kPi / 2},
        {DetAsin(-2.0), -kPi / 2},
        {DetAcos(-1.0), kPi},
        {DetAcos(1.5), 0.0},
        {DetExp2(0.0), 1.0},
        {DetExp2(-10.0), 1.0 / 1024.0},
        {DetExp2(-2000.0), 0.0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(cases[i].got, cases[i].expected, 1e-15) << "case " << i;
        // The tolerance cannot tell -0.0 from 0.0, so the sign is compared on its own.
        EXPECT_EQ(std::signbit(cases[i].got), std::signbit(cases[i].expected)) << "case " << i;
    }
    EXPECT_EQ(DetExp2(2000.0), inf);
    EXPECT_TRUE(std::isnan(DetAtan2(std::nan(""), 1.0)));
}

// The quadrant of a negative argument is that of its mirror image (the sine is odd and the
// cosine even, bit for bit), and a huge argument keeps its quadrant.
TEST(DetMathTest, NegativeAndHugeArgumentsMirrorThePositiveOnes) {
    const auto bits = [](double v) {
        uint64_t b = 0;
        std::memcpy(&b, &v, sizeof v);
        return b;
    };
    std::vector<double> xs = {kPi / 4, 3 * kPi / 4,  5 * kPi / 4, 1e6,  3.3e9,
                              1e15,    0x1p53 * kPi, 1e17,        1e300};
    for (int i = 1; i <= 20000; ++i) {
        xs.push_back(i * 0.0173 * (1.0 + 1e-6 * i));
    }
    for (const double x : xs) {
        ASSERT_EQ(bits(DetSin(-x)), bits(-DetSin(x))) << x;
        ASSERT_EQ(bits(DetCos(-x)), bits(DetCos(x))) << x;
    }
    // Past 2^31 quarter turns the reduction loses digits but never the quadrant.
    for (const double x : {3.3e9, -5.1e9, 7.7e9, 1e10, -2.9e11}) {
        EXPECT_NEAR(DetSin(x), std::sin(x), 1e-3) << x;
        EXPECT_NEAR(DetCos(x), std::cos(x), 1e-3) << x;
    }
}

TEST(DetMathTest, AngleAxisTurnsAsTheLibraryDoes) {
    const glm::vec3 axis = glm::normalize(glm::vec3(0.3f, -1.f, 0.5f));
    for (float radians : {0.f, 0.4f, -1.2f, 3.14159265f, 5.f}) {
        const glm::quat got = DetAngleAxis(radians, axis);
        const glm::quat expected = glm::angleAxis(radians, axis);
        for (int c = 0; c < 4; ++c) {
            // Components are compared directly, so the negated quaternion fails although it
            // describes the same turn.
            EXPECT_NEAR(got[c], expected[c], 1e-6f) << radians;
        }
    }
}

}  // namespace
}  // namespace sw
