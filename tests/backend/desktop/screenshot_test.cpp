/*
 * Checks that the PNG writer reports failure when the target cannot be opened and when its bytes
 * cannot be stored, then reads a good file back from signature to closing chunk.
 */
#include "backend/desktop/screenshot.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sw {
namespace {

TEST(ScreenshotTest, APngThatCannotBeWrittenWholeIsAFailure) {
    std::vector<uint8_t> rgb(64 * 48 * 3, 0x80);
    // /dev/full takes the open and refuses every byte, as a full disk does.
    EXPECT_FALSE(WriteRgbPng("/dev/full", {64, 48}, rgb.data()));
    EXPECT_FALSE(WriteRgbPng("/no/such/folder/shot.png", {64, 48}, rgb.data()));

    const std::string path = ::testing::TempDir() + "/screenshot_test.png";
    ASSERT_TRUE(WriteRgbPng(path, {64, 48}, rgb.data()));
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // A PNG closes with the type IEND and a four-byte CRC, so the type begins eight bytes from the
    // end.
    EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace sw
