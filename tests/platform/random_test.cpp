/*
 * Checks the seeded generator behind Random, from exact outputs through range edges to the rough
 * shape of its distributions. Tests that draw use fixed seeds, so a run repeats the same values
 * and the statistical bounds do not fail by chance. Integer ranges leave out their upper end while
 * float ranges can return it, and the bucket code depends on that difference. Draws come from one
 * stream per generator, so adding or reordering calls in a test changes the values after them.
 */
#include "platform/random.hpp"

#include <array>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace sw {
namespace {

// Pinned outputs: if these change, every recorded seed replays differently. They must hold on
// every compiler and platform the game ships on.
TEST(RandomTest, KnownSequenceForASeed) {
    Random random(12345);
    std::vector<uint32_t> bits;
    for (int i = 0; i < 4; ++i) {
        bits.push_back(random.NextBits());
    }
    EXPECT_EQ(bits, (std::vector<uint32_t>{0x6ccdf691u, 0x6d3fe79du, 0x3b35083du, 0x67b85189u}));
    // Continues the stream after the four raw draws, so both pinned values depend on this order of
    // calls.
    EXPECT_EQ(random.Range(0, 1000), 771);
    EXPECT_EQ(random.Value(), 0.912366331f);
}

TEST(RandomTest, SameSeedSameSequenceAndReseedRestarts) {
    Random first(99);
    Random second(99);
    Random other(100);
    std::vector<int> drawn;
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        int value = first.Range(-50, 50);
        drawn.push_back(value);
        EXPECT_EQ(value, second.Range(-50, 50));
        // Once a difference is found the short circuit stops drawing from `other`; one mismatch is
        // enough to tell the seeds apart.
        differs = differs || value != other.Range(-50, 50);
    }
    EXPECT_TRUE(differs);
    first.Seed(99);
    for (int expected : drawn) {
        EXPECT_EQ(first.Range(-50, 50), expected);
    }
}

TEST(RandomTest, IntRangeIsHalfOpen) {
    Random random(7);
    bool sawMin = false;
    bool sawTopmost = false;
    for (int i = 0; i < 1000; ++i) {
        int value = random.Range(3, 6);
        ASSERT_GE(value, 3);
        ASSERT_LT(value, 6);
        sawMin = sawMin || value == 3;
        sawTopmost = sawTopmost || value == 5;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawTopmost);
}

TEST(RandomTest, IntRangeExtremesDoNotOverflow) {
    Random random(8);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // The width of this range is 4294967295, which does not fit in an int, so computing max -
        // min in int would overflow.
        int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        sawNegative = sawNegative || value < 0;
        sawPositive = sawPositive || value > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
    EXPECT_EQ(random.Range(INT_MIN, INT_MIN + 1), INT_MIN);
    EXPECT_EQ(random.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST(RandomTest, DegenerateRangesGiveMinWithoutADraw) {
    Random random(5);
    // A twin with the same seed. If one of the four calls below consumed a draw, the final
    // NextBits values would come from different places in the stream.
    Random untouched(5);
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, -2), 4);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.Range(2.5f, -1.f), 2.5f);
    EXPECT_EQ(random.NextBits(), untouched.NextBits());
}

TEST(RandomTest, BitsMapOntoBothEndsOfTheFloatRange) {
    struct Case {
        float min;
        float max;
    };
    // The -FLT_MAX to FLT_MAX case has a width that overflows float to infinity, and 5 to 5 must
    // give 5 for all bits.
    const Case cases[] = {
        {0.f, 1.f}, {0.1f, 0.7f}, {-3.f, -2.f}, {-FLT_MAX, FLT_MAX}, {1e-30f, 1e30f}, {5.f, 5.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
        EXPECT_EQ(Random::FloatFromBits(0u, c.min, c.max), c.min);
        // The low 8 bits are not used, so anything with the top 24 set reaches max.
        EXPECT_EQ(Random::FloatFromBits(0xFFFFFF00u, c.min, c.max), c.max);
        EXPECT_EQ(Random::FloatFromBits(0xFFFFFFFFu, c.min, c.max), c.max);
        float previous = c.min;
        // The counter is 64 bits wide because a 32-bit one would wrap and never exceed the limit.
        // The steps rise, so each value must be at least the one before.
        for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 0x00F00000u) {
            float value = Random::FloatFromBits(static_cast<uint32_t>(bits), c.min, c.max);
            EXPECT_GE(value, previous);
            EXPECT_LE(value, c.max);
            previous = value;
        }
    }
    // The top 24 bits of 0x80000000 are 8388608 and the largest 24-bit value is 16777215, so the
    // result lies just above one half.
    EXPECT_EQ(Random::FloatFromBits(0x80000000u, 0.f, 1.f), 8388608.f / 16777215.f);
}

TEST(RandomTest, DrawsAreRoughlyUniform) {
    constexpr int kBuckets = 10;
    constexpr int kDraws = 100000;
    std::array<int, kBuckets> ints{};
    std::array<int, kBuckets> floats{};
    Random random(2024);
    for (int i = 0; i < kDraws; ++i) {
        ++ints[random.Range(0, kBuckets)];
        float value = random.Range(0.f, static_cast<float>(kBuckets));
        // The float range can return 10 itself, which would index past the last bucket, so it is
        // counted in bucket 9.
        ++floats[std::min(static_cast<int>(value), kBuckets - 1)];
    }
    // Expected 10000 each with a spread of about 95; the bound only catches real skew.
    for (int b = 0; b < kBuckets; ++b) {
        EXPECT_NEAR(ints[b], kDraws / kBuckets, 800) << "int bucket " << b;
        EXPECT_NEAR(floats[b], kDraws / kBuckets, 800) << "float bucket " << b;
    }
}

TEST(RandomTest, ValueStaysInTheUnitInterval) {
    Random random(3);
    for (int i = 0; i < 10000; ++i) {
        float value = random.Value();
        ASSERT_GE(value, 0.f);
        ASSERT_LE(value, 1.f);
    }
}

TEST(RandomTest, InsideUnitCircleFillsTheDisk) {
    Random random(11);
    int inInnerHalf = 0;
    std::array<int, 4> quadrants{};
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        glm::vec2 point = random.InsideUnitCircle();
        float length = glm::length(point);
        ASSERT_LE(length, 1.f);
        inInnerHalf += length <= 0.5f ? 1 : 0;
        // Negative x adds 1 and negative y adds 2, so (-0.2, 0.3) lands in slot 1 and (-0.2, -0.3)
        // in slot 3.
        ++quadrants[(point.x < 0 ? 1 : 0) + (point.y < 0 ? 2 : 0)];
    }
    // Uniform over the area, so a quarter of the points lie within radius 0.5 (not half, as a
    // uniform radius would give).
    EXPECT_NEAR(inInnerHalf, kDraws / 4, 600);
    for (int count : quadrants) {
        EXPECT_NEAR(count, kDraws / 4, 600);
    }
}

}  // namespace
}  // namespace sw
