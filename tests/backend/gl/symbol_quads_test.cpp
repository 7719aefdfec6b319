#include "backend/gl/symbol_quads.hpp"

#include <set>

#include <gtest/gtest.h>

#include "content/game_settings_asset.hpp"
#include "flow/game_settings.hpp"

namespace sw {
namespace {

TEST(SymbolQuadsTest, ContrastRatioRunsFromOneToTwentyOne) {
    EXPECT_NEAR(ContrastRatio(glm::vec3(0.f), glm::vec3(1.f)), 21.f, 0.01f);
    EXPECT_NEAR(ContrastRatio(glm::vec3(1.f), glm::vec3(0.f)), 21.f, 0.01f);
    EXPECT_NEAR(ContrastRatio(glm::vec3(0.4f), glm::vec3(0.4f)), 1.f, 1e-5f);
    // Mid grey against white: about 4.5, the threshold for body text.
    EXPECT_NEAR(ContrastRatio(glm::vec3(118.f / 255.f), glm::vec3(1.f)), 4.54f, 0.05f);
}

// Every wire colour the game draws a cell, a gate panel or a button in carries text or a
// symbol that stands out from it by at least 4.5:1, yellow included.
TEST(SymbolQuadsTest, TextOnEveryWireColourMeetsTheContrastForBodyText) {
    const GameSettings settings = content::MakeGameSettings();
    ASSERT_FALSE(settings.colors.empty());
    for (const ColorInfo& info : settings.colors) {
        SCOPED_TRACE(WireTypeName(info.type));
        const glm::vec3 background{info.color};
        EXPECT_GE(ContrastRatio(glm::vec3(ReadableTextColor(background)), background), 4.5f);
    }
    const glm::vec3 yellow{1.f, 0.85f, 0.1f};
    EXPECT_LT(ReadableTextColor(yellow).x, 0.5f) << "dark digits on yellow";
    const glm::vec3 blue{0.1f, 0.3f, 0.9f};
    EXPECT_GT(ReadableTextColor(blue).x, 0.5f) << "light digits on blue";
}

TEST(SymbolQuadsTest, EveryWireColourHasItsOwnSymbolAndBlackTheSkull) {
    std::set<Symbol> seen;
    for (WireType type :
         {WireType::yellow, WireType::green, WireType::blue, WireType::purple, WireType::black}) {
        seen.insert(SymbolFor(type));
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(SymbolFor(WireType::black), Symbol::Skull);
}

}  // namespace
}  // namespace sw
