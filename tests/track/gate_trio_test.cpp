/*
 * Checks which gates of a three-gate row are shown and what the "gate" log record says about them.
 * Each seed gets a fresh engine: the level number goes into the prefs, the bench scene loads,
 * wires are added to the bomb, and then the row is instantiated and given one frame to choose its
 * gates. The tests then read the row's gate count, the gates' active flags and the last record.
 * Wires must be in place before the row, because the choice depends on what the bomb can use.
 */
#include "track/gate_trio.hpp"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "../bomb/bomb_bench.hpp"

#include "bomb/bomb.hpp"
#include "bomb/diffuser.hpp"
#include "bomb/wire.hpp"
#include "content/bomb_templates.hpp"
#include "content/game_settings_asset.hpp"
#include "content/track_templates.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "track/gate.hpp"

namespace sw {
namespace {

using test_scene::InfoOf;

using W = WireType;

constexpr double kFrame = 1.0 / 60.0;

class RowBench {
public:
    RowBench(uint64_t seed, int level) : engine(seed, storage) {
        // The level goes into the prefs before the scene loads, so the load and the first frame
        // already run with it.
        engine.prefs.SetInt(kLevelCountKey, level);
        engine.SetBuildList({{"Bench", &test_scene::BuildBombBench}});
        engine.LoadScene(0);
        engine.Frame(kFrame);
    }

    // Clones go under the diffuser's own transform, and no frame runs here. The next one is the
    // frame in AddRow(), where wires and row are seen together.
    void AddWires(const std::vector<WireType>& types) {
        Diffuser& diffuser = *LevelManager::Instance(engine).diffuser;
        for (WireType type : types) {
            GameObject& clone =
                engine.Instantiate(*content::GetWireTemplate(engine), &diffuser.transform());
            clone.GetComponent<Wire>()->Init(InfoOf(type));
        }
    }

    // A gate row of the track; `setup` sees the gates in hierarchy order before they start.
    GateTrio& AddRow(const std::function<void(int, Gate&)>& setup = nullptr) {
        GameObject& row = engine.Instantiate(*content::GetTrackTemplates(engine).gateRow,
                                             {0.f, 0.f, 10.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
        // The changes made by `setup` must land before the frame below, since the row has made its
        // choice once that frame is over. The index passed is the hierarchy position, not the
        // place in the shuffled `gates` list.
        if (setup) {
            std::vector<Gate*> gates;
            row.GetComponentsInChildren(gates);
            for (size_t i = 0; i < gates.size(); ++i) {
                setup(static_cast<int>(i), *gates[i]);
            }
        }
        engine.Frame(kFrame);
        return *row.GetComponent<GateTrio>();
    }

    // Needs at least one gate record, so call it after AddRow(); back() on an empty list is
    // undefined.
    nlohmann::json LastRecord() const { return engine.log.OfType("gate").back(); }

    // Must stay above `engine`: members are built in declaration order and the engine's
    // constructor takes this storage.
    MemoryPrefsStorage storage;
    Engine engine;
};

// Keeps the order of `trio.gates`, so the result can be compared entry by entry with the record.
std::vector<const Gate*> Shown(const GateTrio& trio) {
    std::vector<const Gate*> shown;
    for (const Ref<Gate>& gate : trio.gates) {
        if (gate->gameObject().activeSelf()) {
            shown.push_back(gate.Get());
        }
    }
    return shown;
}

// The record lists the shown gates in the shuffled order, with where they stand.
void ExpectRecordOf(const RowBench& bench, const GateTrio& trio) {
    const nlohmann::json record = bench.LastRecord();
    std::vector<std::string> colors;
    std::vector<float> xs;
    for (const Gate* gate : Shown(trio)) {
        colors.emplace_back(WireTypeName(gate->type));
        xs.push_back(gate->transform().position().x);
    }
    EXPECT_EQ(record["colors"].get<std::vector<std::string>>(), colors);
    EXPECT_EQ(record["x"].get<std::vector<float>>(), xs);
}

class GateTrioEarlyLevelTest : public ::testing::TestWithParam<int> {};

// Levels 1 and 2 show one gate, which the shuffle takes from any of the three places.
TEST_P(GateTrioEarlyLevelTest, ShowsOneGateAtAnyOfTheThreePlaces) {
    std::set<float> places;
    // The seeds are fixed, so a run repeats exactly. If the three places were equally likely, 30
    // seeds would miss one of them about once in 64,000 tries (3 times 2/3 to the power 30).
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RowBench bench(seed, GetParam());
        bench.AddWires({W::green});
        const GateTrio& trio = bench.AddRow();
        EXPECT_EQ(trio.noOfGates, 1);
        ASSERT_EQ(trio.gates.size(), 3u);
        const std::vector<const Gate*> shown = Shown(trio);
        ASSERT_EQ(shown.size(), 1u);
        // The shuffle changes which gate comes first in the list, not which index is shown, so the
        // one visible gate is at index 0 wherever it stands.
        EXPECT_EQ(shown[0], trio.gates[0].Get());
        ExpectRecordOf(bench, trio);
        places.insert(shown[0]->transform().position().x);
    }
    EXPECT_EQ(places, (std::set<float>{-2.f, 0.f, 2.f}));
}

INSTANTIATE_TEST_SUITE_P(Levels, GateTrioEarlyLevelTest, ::testing::Values(1, 2));

struct RowCase {
    const char* name;
    std::vector<WireType> wires;
    // What each gate, in hierarchy order, is given; none: it draws from the bomb's list.
    std::vector<std::optional<WireType>> gates;
    bool hidesThird;
};

// GoogleTest finds this overload by argument type and uses it to print the case in failure
// messages.
void PrintTo(const RowCase& c, std::ostream* out) {
    *out << c.name;
}

class GateTrioRowTest : public ::testing::TestWithParam<RowCase> {};

// From level 3 a row shows one to three gates; the third of three traps, or of three gates the
// bomb has no use for, stays hidden.
TEST_P(GateTrioRowTest, ShowsUpToThreeGatesButNeverThreeUseless) {
    const RowCase& c = GetParam();
    std::set<int> counts;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RowBench bench(seed, 3);
        bench.AddWires(c.wires);
        // `c.gates` is indexed by hierarchy position, while the checks below index the shuffled
        // list. A case therefore can't say which gate ends up third, only what the three are. A
        // gate without a given type keeps its template's type and is left to draw.
        const GateTrio& trio = bench.AddRow([&](int i, Gate& gate) {
            const std::optional<WireType>& given = c.gates[static_cast<size_t>(i)];
            gate.isRandomType = !given;
            gate.type = given.value_or(gate.type);
        });
        ASSERT_GE(trio.noOfGates, 1);
        ASSERT_LE(trio.noOfGates, 3);
        counts.insert(trio.noOfGates);
        for (int i = 0; i < 3; ++i) {
            // `hidesThird` matters just when the count is 3: in "three_black" the gates at 0 and 1
            // show and 2 is hidden, though `noOfGates` still reads 3. With a count of 2, index 2
            // is hidden in every case.
            const bool hidden = i >= trio.noOfGates || (c.hidesThird && i == 2);
            EXPECT_EQ(trio.gates[static_cast<size_t>(i)]->gameObject().activeSelf(), !hidden)
                << "gate " << i << " of " << trio.noOfGates;
        }
        ExpectRecordOf(bench, trio);
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3}));
}

constexpr std::nullopt_t kDrawn = std::nullopt;

// "two_unused" has one green gate that the bomb can use, which is enough to keep all three
// visible. "three_unused" shows that useless gates need not share a type, and "black_and_unused"
// that traps and unused gates count together.
INSTANTIATE_TEST_SUITE_P(
    Rows, GateTrioRowTest,
    ::testing::Values(RowCase{"useful", {W::green}, {W::green, W::green, W::green}, false},
                      RowCase{"two_unused", {W::green}, {W::purple, W::green, W::purple}, false},
                      RowCase{"three_black", {W::black}, {kDrawn, kDrawn, kDrawn}, true},
                      RowCase{"three_unused", {W::green}, {W::purple, W::purple, W::blue}, true},
                      RowCase{"black_and_unused", {W::black}, {kDrawn, W::purple, kDrawn}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sw
