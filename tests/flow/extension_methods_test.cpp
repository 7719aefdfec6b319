#include "platform/extension_methods.hpp"

#include <gtest/gtest.h>

namespace sw {
namespace {

// The bomb draws its countdown speed from this map; past the range the speed keeps growing.
TEST(RemapTest, MapsLinearlyWithoutClamping) {
    EXPECT_FLOAT_EQ(ExtensionMethods::Remap(12.5f, 0.f, 25.f, 0.93f, 2.f), 1.465f);
    EXPECT_FLOAT_EQ(ExtensionMethods::Remap(30.f, 0.f, 25.f, 0.93f, 2.f), 2.214f);
    EXPECT_FLOAT_EQ(ExtensionMethods::Remap(-5.f, 0.f, 25.f, 0.93f, 2.f), 0.716f);
    EXPECT_FLOAT_EQ(ExtensionMethods::Remap(0.f, 0.f, 25.f, 0.93f, 2.f), 0.93f);
    EXPECT_FLOAT_EQ(ExtensionMethods::Remap(25.f, 0.f, 25.f, 0.93f, 2.f), 2.f);
    EXPECT_FLOAT_EQ(ExtensionMethods::Remap(2.f, 1.f, 3.f, 10.f, 0.f), 5.f) << "falling range";
}

}  // namespace
}  // namespace sw
