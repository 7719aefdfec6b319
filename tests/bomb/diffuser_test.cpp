#include "bomb/diffuser.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include "bomb_bench.hpp"

#include "bomb/bomb.hpp"
#include "bomb/wire.hpp"
#include "content/bomb_templates.hpp"
#include "content/scenes.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/singleton.hpp"
#include "support/frames.hpp"

namespace sw {
namespace {

using support::CallInUpdate;

using nlohmann::json;
using LevelState = LevelManager::LevelState;
using Requirements = std::vector<std::pair<std::string, int>>;

using support::kFrame;
constexpr int kWidth = support::kScreenWidth;
constexpr int kHeight = support::kScreenHeight;

Requirements Listed(const std::vector<ColorRequirement>& list) {
    Requirements out;
    for (const ColorRequirement& r : list) {
        out.emplace_back(WireTypeName(r.type), r.requiredAmount);
    }
    return out;
}

Requirements Logged(const json& record) {
    Requirements out;
    for (const json& entry : record["list"]) {
        out.emplace_back(entry[0].get<std::string>(), entry[1].get<int>());
    }
    return out;
}

bool IsEvent(const json& record, const char* name) {
    return record["type"] == "event" && record["name"] == name;
}

int CountEvents(const std::vector<json>& records, const char* name) {
    int count = 0;
    for (const json& record : records) {
        count += IsEvent(record, name) ? 1 : 0;
    }
    return count;
}

// Index of the first record of that type (and event name, for events), or -1.
int IndexOf(const std::vector<json>& records, const char* type, const char* name = nullptr) {
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i]["type"] == type && (name == nullptr || records[i]["name"] == name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Frames, pointer input and log reading shared by the bench and the shipped scene.
class Driver {
public:
    explicit Driver(uint64_t seed) : engine(seed, storage) {}

    void Step(int frames = 1) { support::Step(engine, frames); }
    void Tap(glm::vec2 at) { support::Tap(engine, at); }
    void StartRun() { support::StartRun(engine); }

    LevelManager& level() const { return (*FindInstance<LevelManager>(engine)); }
    Diffuser& diffuser() const { return *level().diffuser; }

    size_t Mark() const { return engine.log.Lines().size(); }
    std::vector<json> Since(size_t mark) const {
        std::vector<json> records;
        const std::vector<std::string>& lines = engine.log.Lines();
        for (size_t i = mark; i < lines.size(); ++i) {
            records.push_back(json::parse(lines[i], nullptr, false));
        }
        return records;
    }

    MemoryPrefsStorage storage;
    Engine engine;
};

class BombBench : public Driver {
public:
    BombBench() : Driver(1) {
        engine.SetBuildList({{"Bench", &test_scene::BuildBombBench}});
        engine.LoadScene(0);
        Step();
    }

    Wire& AddWire(WireType type) { return test_scene::AddWire(engine, type); }
    std::vector<Wire*> AddWires(const std::vector<WireType>& types) {
        return test_scene::AddWires(engine, types);
    }

    std::vector<Wire*> Listed() const {
        std::vector<Wire*> wires;
        for (const Ref<Wire>& wire : diffuser().wires) {
            wires.push_back(wire.Get());
        }
        return wires;
    }

    Bomb& bomb() const { return *diffuser().bomb; }
};

struct RegistrationCase {
    std::vector<WireType> wires;
    Requirements expected;
};

void PrintTo(const RegistrationCase& c, std::ostream* out) {
    for (WireType type : c.wires) {
        *out << WireTypeName(type) << " ";
    }
}

class WireRegistrationTest : public ::testing::TestWithParam<RegistrationCase> {};

// A counted colour moves to the end, so the list follows each colour's last wire.
TEST_P(WireRegistrationTest, ListsEachColourOnceInTheOrderOfItsLastWire) {
    BombBench bench;
    const size_t mark = bench.Mark();
    const std::vector<Wire*> wires = bench.AddWires(GetParam().wires);
    EXPECT_EQ(bench.Listed(), wires);
    EXPECT_EQ(Listed(bench.level().requirements), GetParam().expected);
    const std::vector<json> records = bench.Since(mark);
    EXPECT_EQ(CountEvents(records, "UpdateUIEvent"), static_cast<int>(wires.size()));
    EXPECT_EQ(Logged(bench.engine.log.OfType("requirements").back()), GetParam().expected);
}

using W = WireType;
INSTANTIATE_TEST_SUITE_P(
    Orders, WireRegistrationTest,
    ::testing::Values(RegistrationCase{{W::yellow, W::green, W::yellow},
                                       {{"green", 1}, {"yellow", 2}}},
                      RegistrationCase{{W::blue}, {{"blue", 1}}},
                      RegistrationCase{{W::green, W::green, W::green}, {{"green", 3}}},
                      RegistrationCase{{W::yellow, W::green, W::blue, W::green, W::black},
                                       {{"yellow", 1}, {"blue", 1}, {"green", 2}, {"black", 1}}}));

// The first wire of the colour goes and its entry counts down in place; once the colour is
// used up a gate of it cuts nothing and changes nothing.
TEST(DiffuserTest, GateCutTakesTheFirstWireOfItsColourAndCountsItsEntryDown) {
    BombBench bench;
    const std::vector<Wire*> wires = bench.AddWires({W::yellow, W::green, W::yellow});
    bench.StartRun();

    size_t mark = bench.Mark();
    EXPECT_EQ(bench.diffuser().CutWireOfTypeIfRequired(W::yellow, true), wires[0]);
    EXPECT_EQ(bench.Listed(), (std::vector<Wire*>{wires[1], wires[2]}));
    EXPECT_EQ(Listed(bench.level().requirements), (Requirements{{"green", 1}, {"yellow", 1}}));
    std::vector<json> records = bench.Since(mark);
    const int cut = IndexOf(records, "cut");
    ASSERT_GE(cut, 0);
    EXPECT_EQ(records[cut]["color"], "yellow");
    EXPECT_EQ(records[cut]["by"], "gate");
    EXPECT_EQ(CountEvents(records, "UpdateUIEvent"), 1);
    EXPECT_EQ(Logged(bench.engine.log.OfType("requirements").back()),
              (Requirements{{"green", 1}, {"yellow", 1}}));

    EXPECT_EQ(bench.diffuser().CutWireOfTypeIfRequired(W::yellow, true), wires[2]);
    EXPECT_EQ(Listed(bench.level().requirements), (Requirements{{"green", 1}, {"yellow", 0}}));

    bench.Step(30);
    mark = bench.Mark();
    for (WireType type : {W::yellow, W::blue, W::black}) {
        EXPECT_EQ(bench.diffuser().CutWireOfTypeIfRequired(type, true), nullptr)
            << WireTypeName(type);
    }
    EXPECT_TRUE(bench.Since(mark).empty());
    EXPECT_EQ(bench.Listed(), (std::vector<Wire*>{wires[1]}));
    EXPECT_EQ(Listed(bench.level().requirements), (Requirements{{"green", 1}, {"yellow", 0}}));
}

// A tap cuts the wire under the finger, not the first of its colour.
TEST(DiffuserTest, TapCutTakesThatWireAndCountsItsColourDown) {
    BombBench bench;
    const std::vector<Wire*> wires = bench.AddWires({W::yellow, W::green, W::yellow});
    const size_t mark = bench.Mark();
    EXPECT_TRUE(bench.diffuser().CutThisWireAndUpdateRequirements(*wires[2]));
    EXPECT_TRUE(wires[2]->isCut);
    EXPECT_FALSE(wires[0]->isCut);
    EXPECT_EQ(bench.Listed(), (std::vector<Wire*>{wires[0], wires[1]}));
    EXPECT_EQ(Listed(bench.level().requirements), (Requirements{{"green", 1}, {"yellow", 1}}));
    const std::vector<json> records = bench.Since(mark);
    const int cut = IndexOf(records, "cut");
    ASSERT_GE(cut, 0);
    EXPECT_EQ(records[cut]["by"], "tap");
    EXPECT_EQ(CountEvents(records, "UpdateUIEvent"), 1);
}

// A colour stays valid for gates once its wires are all cut; black never is.
TEST(DiffuserTest, ColourStaysValidAfterItsLastCutAndBlackNeverIs) {
    BombBench bench;
    bench.AddWires({W::green, W::black});
    const Diffuser& diffuser = bench.diffuser();
    EXPECT_TRUE(diffuser.IsTypeValid(W::green));
    EXPECT_FALSE(diffuser.IsTypeValid(W::black));
    EXPECT_FALSE(diffuser.IsTypeValid(W::purple));
    ASSERT_NE(bench.diffuser().CutWireOfTypeIfRequired(W::green, true), nullptr);
    EXPECT_EQ(Listed(bench.level().requirements), (Requirements{{"green", 0}, {"black", 1}}));
    EXPECT_TRUE(diffuser.IsTypeValid(W::green));
    EXPECT_FALSE(diffuser.IsTypeValid(W::black));
    EXPECT_FALSE(diffuser.IsTypeValid(W::purple));
    EXPECT_EQ(diffuser.noOfWiresExceptBlack(), 0);
}

TEST(DiffuserTest, BombStaysLiveWhileAColourIsLeft) {
    BombBench bench;
    bench.AddWires({W::green, W::yellow});
    bench.StartRun();
    const size_t mark = bench.Mark();
    ASSERT_NE(bench.diffuser().CutWireOfTypeIfRequired(W::green, true), nullptr);
    bench.Step(30);
    EXPECT_EQ(CountEvents(bench.Since(mark), "BombDefusedEvent"), 0);
    EXPECT_EQ(bench.bomb().state, Bomb::State::Countdown);
}

struct DefusalCase {
    bool atLevelEnd;
    bool byTap;
};

void PrintTo(const DefusalCase& c, std::ostream* out) {
    *out << (c.atLevelEnd ? "at the level end" : "during the run")
         << (c.byTap ? ", by tap" : ", by gate");
}

class DefusalTest : public ::testing::TestWithParam<DefusalCase> {};

// The last wire that matters defuses the bomb; the black one may stay. At the level end that
// also wins the level, after the defusal; during the run the win waits for the level end.
TEST_P(DefusalTest, LastColouredWireDefusesAndWinsOnlyAtTheLevelEnd) {
    const DefusalCase& c = GetParam();
    BombBench bench;
    const std::vector<Wire*> wires = bench.AddWires({W::green, W::black});
    bench.StartRun();
    if (c.atLevelEnd) {
        bench.level().EnterLevelEnd();
    }
    const size_t mark = bench.Mark();
    if (c.byTap) {
        EXPECT_TRUE(bench.diffuser().CutThisWireAndUpdateRequirements(*wires[0]));
    } else {
        EXPECT_EQ(bench.diffuser().CutWireOfTypeIfRequired(W::green, true), wires[0]);
    }
    const std::vector<json> records = bench.Since(mark);
    EXPECT_EQ(CountEvents(records, "BombDefusedEvent"), 1);
    EXPECT_EQ(bench.bomb().state, Bomb::State::Defused);
    EXPECT_EQ(bench.Listed(), (std::vector<Wire*>{wires[1]}));
    if (c.atLevelEnd) {
        EXPECT_EQ(bench.level().state, LevelState::Won);
        EXPECT_LT(IndexOf(records, "event", "BombDefusedEvent"),
                  IndexOf(records, "event", "GameWonEvent"));
    } else {
        EXPECT_EQ(bench.level().state, LevelState::Playing);
        EXPECT_EQ(CountEvents(records, "GameWonEvent"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cuts, DefusalTest,
                         ::testing::Values(DefusalCase{false, false}, DefusalCase{false, true},
                                           DefusalCase{true, false}, DefusalCase{true, true}));

class BlackGateTest : public ::testing::TestWithParam<bool> {};

// A black gate cuts the black wire: the bomb is set off half a second later and blows up 1.15 s
// after that. Once the coloured wires are gone, that cut reports the defusal once more.
TEST_P(BlackGateTest, SetsTheBombOffAndExplodesAfterOnePointSixFiveSeconds) {
    const bool defusedFirst = GetParam();
    BombBench bench;
    const std::vector<Wire*> wires = bench.AddWires({W::green, W::black});
    bench.StartRun();
    if (defusedFirst) {
        ASSERT_EQ(bench.diffuser().CutWireOfTypeIfRequired(W::green, true), wires[0]);
    }
    const size_t mark = bench.Mark();
    EXPECT_EQ(bench.diffuser().CutWireOfTypeIfRequired(W::black, true), wires[1]);
    EXPECT_EQ(CountEvents(bench.Since(mark), "BombDefusedEvent"), defusedFirst ? 1 : 0);
    bench.Step(120);

    const std::vector<json> records = bench.Since(mark);
    const int cut = IndexOf(records, "cut");
    ASSERT_GE(cut, 0);
    EXPECT_EQ(records[cut]["color"], "black");
    const double cutAt = records[cut]["t"].get<double>();
    int setOff = -1;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i]["type"] == "bomb" && records[i]["state"] == "WillExplode") {
            setOff = static_cast<int>(i);
            break;
        }
    }
    const int explosion = IndexOf(records, "explosion");
    ASSERT_GE(setOff, 0);
    ASSERT_GE(explosion, 0);
    EXPECT_NEAR(records[setOff]["t"].get<double>() - cutAt, 0.5, 0.5 * kFrame);
    EXPECT_NEAR(records[explosion]["t"].get<double>() - cutAt, 1.65, 0.5 * kFrame);
    EXPECT_EQ(bench.level().state, LevelState::Lost);
}

INSTANTIATE_TEST_SUITE_P(Defusal, BlackGateTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "AfterDefusal" : "BeforeDefusal";
});

// ---- Tapping in the shipped scene ----

// The pixel the camera sees a world point at: the inverse of Camera::ScreenPointToRay.
glm::vec2 PixelOf(const Camera& camera, const glm::vec3& world) {
    const Transform& t = camera.transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float halfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * static_cast<float>(kWidth) / static_cast<float>(kHeight);
    const float ndcX = local.x / local.z / halfWidth;
    const float ndcY = local.y / local.z / halfHeight;
    return {(ndcX + 1.f) * 0.5f * kWidth, (ndcY + 1.f) * 0.5f * kHeight};
}

class Gameplay : public Driver {
public:
    Gameplay(uint64_t seed, int level) : Driver(seed) {
        engine.prefs.SetInt(kLevelCountKey, level);
        engine.SetBuildList(content::BuildList());
        engine.LoadScene(content::kGameplayScene);
        Step();
    }

    // A retry: the same scene again, asked for during a frame, then its start frame.
    void Reload() {
        engine.CreateGameObject("Reload").AddComponent<CallInUpdate>().call = [this] {
            engine.ReloadActiveScene();
        };
        Step(2);
    }

    // Where the wire is on screen right now: the next frame's tap sees the same poses, since
    // the camera follows in late update and tweens run after the tap is read.
    glm::vec2 PixelOfWire(const Wire& wire) const {
        return PixelOf(*Camera::main(engine), wire.transform().position());
    }

    void TapWire(const Wire& wire) { Tap(PixelOfWire(wire)); }

    int Cuts() const { return static_cast<int>(engine.log.OfType("cut").size()); }
};

// The ray from the camera passes through the runner's own collider on its way to the wires;
// only the wires' layer counts. Taps cut only at the level end and only on a pointer-down.
TEST(DiffuserTapTest, CutsTheTappedWireOnlyAtTheLevelEnd) {
    Gameplay game(5, 1);
    Wire& wire = *game.diffuser().wires.at(0);
    const glm::vec2 onWire = game.PixelOfWire(wire);
    ASSERT_GT(onWire.x, 0.f);
    ASSERT_LT(onWire.x, static_cast<float>(kWidth));
    ASSERT_GT(onWire.y, 0.f);
    ASSERT_LT(onWire.y, static_cast<float>(kHeight));

    game.TapWire(wire);
    if (game.level().state == LevelState::Intro) {
        game.StartRun();
    }
    ASSERT_EQ(game.level().state, LevelState::Playing);
    game.TapWire(wire);
    EXPECT_EQ(game.Cuts(), 0);
    EXPECT_FALSE(wire.isCut);

    game.level().EnterLevelEnd();
    game.Step(10);
    // Pressed elsewhere, then slid onto the wire: no pointer-down over it.
    game.engine.input.BeginFrame(kWidth, kHeight);
    game.engine.input.PointerDown({50.f, 50.f});
    game.engine.Frame(kFrame);
    game.engine.input.BeginFrame(kWidth, kHeight);
    game.engine.input.PointerMove(game.PixelOfWire(wire));
    game.engine.Frame(kFrame);
    game.engine.input.BeginFrame(kWidth, kHeight);
    game.engine.input.PointerUp(game.PixelOfWire(wire));
    game.engine.Frame(kFrame);
    EXPECT_EQ(game.Cuts(), 0);

    const size_t mark = game.Mark();
    game.TapWire(wire);
    EXPECT_TRUE(wire.isCut);
    EXPECT_EQ(wire.gameObject().layer, 0);
    const std::vector<json> records = game.Since(mark);
    const int cut = IndexOf(records, "cut");
    ASSERT_GE(cut, 0);
    EXPECT_EQ(records[cut]["by"], "tap");
    EXPECT_EQ(game.level().requirements.front().requiredAmount, 0);
    EXPECT_LT(IndexOf(records, "event", "BombDefusedEvent"),
              IndexOf(records, "event", "GameWonEvent"));
    EXPECT_EQ(game.level().state, LevelState::Won);
}

// A gate's cut leaves its wire on the tap layer until the pliers reach it; a tap on it then
// must not cut it a second time and take the count of the other wire of its colour.
TEST(DiffuserTapTest, IgnoresAWireTheBombNoLongerLists) {
    Gameplay game(3, 2);
    // The first bomb after a start mixes colours; the next one has both wires yellow.
    game.Reload();
    ASSERT_EQ(game.diffuser().wires.size(), 2u);
    Wire& first = *game.diffuser().wires[0];
    Wire& second = *game.diffuser().wires[1];
    ASSERT_EQ(first.type, W::yellow);
    ASSERT_EQ(second.type, W::yellow);
    game.StartRun();
    game.level().EnterLevelEnd();
    game.Step(10);

    ASSERT_EQ(game.diffuser().CutWireOfTypeIfRequired(W::yellow, true), &first);
    ASSERT_EQ(first.gameObject().layer, Diffuser::kWireLayer);
    game.TapWire(first);
    EXPECT_EQ(game.Cuts(), 1);
    EXPECT_EQ(Listed(game.level().requirements), (Requirements{{"yellow", 1}}));
    EXPECT_EQ(game.diffuser().wires.size(), 1u);
    EXPECT_FALSE(second.isCut);
    game.Step(20);
    EXPECT_TRUE(first.isCut);

    game.TapWire(second);
    EXPECT_TRUE(second.isCut);
    EXPECT_EQ(Listed(game.level().requirements), (Requirements{{"yellow", 0}}));
    EXPECT_EQ(game.level().state, LevelState::Won);
}

}  // namespace
}  // namespace sw
