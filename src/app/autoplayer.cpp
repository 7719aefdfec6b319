#include "app/autoplayer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "bomb/diffuser.hpp"
#include "bomb/wire.hpp"
#include "flow/settings.hpp"
#include "platform/button.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "runner/player_movement.hpp"
#include "track/gate.hpp"
#include "track/torch.hpp"

namespace sw {

namespace {

// A human needs a moment to see a screen before tapping it.
constexpr double kReactionSeconds = 0.5;
constexpr double kWireTapInterval = 0.35;
// Pointer pixels per unit of sideways error per frame: a firm but steady hand.
constexpr float kSteeringGain = 30.f;
constexpr float kMaxPointerStep = 80.f;
// How close to a gate's middle counts as going through it, and how far to keep from a trap.
constexpr float kGateHalfWidth = 0.9f;
constexpr float kRunnerRadius = 0.4f;
constexpr float kTrackEdge = 2.8f;
constexpr float kPickupLookAhead = 7.f;

// The weights a lane is scored by. Every tenth of a unit across the track is a lane, and
// moving costs a little, so that of two equal lanes the nearer wins.
constexpr float kLaneStep = 0.1f;
constexpr float kMoveCost = 0.1f;
// Through the middle of a gate the bomb needs: best near its centre. Brushing its edge risks a
// miss; either is what a losing player avoids.
constexpr float kNeededGateCentre = 10.f;
constexpr float kNeededGateEdge = 5.f;
constexpr float kNeededGateWhenLosing = 50.f;
// A black gate or a torch is always kept clear of: a torch's score marks it as a trap, which
// gets a wider berth than a pickup.
constexpr float kBlackGatePenalty = 100.f;
constexpr float kTorchPenalty = 60.f;
constexpr float kTrapScore = -10.f;
constexpr float kTrapHalfWidth = 0.3f;
constexpr float kTrapMargin = 0.3f;
// A good pickup is worth a small detour, a bad one as small a swerve round it.
constexpr float kPickupWeight = 4.f;
constexpr float kPickupHalfWidth = 0.45f;

float ColorDistance(const glm::vec4& a, const glm::vec4& b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

// The wire colour a player would name for what they see.
WireType NearestWireType(const Component& seen, const glm::vec4& color) {
    WireType best = WireType::yellow;
    float bestDistance = std::numeric_limits<float>::max();
    for (const ColorInfo& info : Settings::s(seen.engine())->colors) {
        const float d = ColorDistance(info.color, color);
        if (d < bestDistance) {
            bestDistance = d;
            best = info.type;
        }
    }
    return best;
}

WireType SeenGateType(const Gate& gate) {
    if (gate.blackGateObject && gate.blackGateObject->activeInHierarchy()) {
        return WireType::black;
    }
    for (const Ref<MeshRenderer>& handle : gate.handles) {
        if (handle) {
            const auto& materials = handle->materials;
            return NearestWireType(gate,
                                   materials.size() >= 2 ? materials[1].color : materials[0].color);
        }
    }
    return WireType::yellow;
}

// A wire's colour as drawn on the bomb.
WireType SeenWireType(const Wire& wire) {
    return wire.bottomRenderer ? NearestWireType(wire, wire.bottomRenderer->materials.front().color)
                               : wire.type;
}

// Every tenth of a unit across the track, from edge to edge, as stepping along it gives them.
struct Lanes {
    static constexpr size_t kMax = 64;
    std::array<float, kMax> x{};
    size_t count = 0;
};

const Lanes& TheLanes() {
    static const Lanes lanes = [] {
        Lanes made;
        for (float x = -kTrackEdge; x <= kTrackEdge + 1e-3f && made.count < Lanes::kMax;
             x += kLaneStep) {
            made.x[made.count++] = x;
        }
        return made;
    }();
    return lanes;
}

// Calls visit(i) for every lane i within reach of x, and for a lane or two more on either side:
// visit decides on the exact distance.
template <typename Visit>
void ForLanesNear(const Lanes& lanes, float x, float reach, Visit visit) {
    const float first = (x - reach - lanes.x[0]) / kLaneStep - 2.f;
    const float last = (x + reach - lanes.x[0]) / kLaneStep + 2.f;
    if (!(last >= 0.f && first <= static_cast<float>(lanes.count))) {
        return;
    }
    const size_t from = first <= 0.f ? 0 : static_cast<size_t>(first);
    const size_t to = std::min(lanes.count, static_cast<size_t>(last) + 1);
    for (size_t i = from; i < to; ++i) {
        visit(i);
    }
}

// What a scene search would find: live scene objects that are active.
bool IsShown(const GameObject& object) {
    return object.IsAlive() && !object.isTemplate() && object.activeInHierarchy();
}

}  // namespace

Autoplayer::Autoplayer(bool playToLose) : playToLose(playToLose) {
    shown.reserve(64);
    row.reserve(8);
    ahead.reserve(64);
}

void Autoplayer::LookAround(Engine& engine) {
    const size_t count = engine.ObjectCount();
    // New objects go to the end of the engine's list, in the order they were made, and leave
    // it only when released: those made since the last look are the last few, and what the
    // lists hold of objects destroyed since reads as absent and is passed over.
    size_t from = count;
    while (from > 0 && engine.ObjectAt(from - 1).CreationOrder() >= nextToSee) {
        --from;
    }
    if (from == count && count == objectsSeen) {
        return;
    }
    if (from + objectsSeen != count) {
        // Some were released: let go of them.
        const auto gone = [](const auto& handle) { return !handle; };
        for (auto* list : {&runners, &continueButtons, &retryButtons}) {
            std::erase_if(*list, gone);
        }
        std::erase_if(landmarks, [](const Landmark& landmark) { return !landmark.object; });
        std::erase_if(gates, gone);
        std::erase_if(wires, gone);
    }
    objectsSeen = count;
    if (count > 0) {
        nextToSee = engine.ObjectAt(count - 1).CreationOrder() + 1;
    }
    for (size_t i = from; i < count; ++i) {
        auto& object = const_cast<GameObject&>(engine.ObjectAt(i));
        if (!object.IsAlive() || object.isTemplate()) {
            continue;
        }
        if (object.GetComponent<PlayerMovement>() != nullptr) {
            runners.emplace_back(&object);
        } else if (object.name == "continue") {
            continueButtons.emplace_back(&object);
        } else if (object.name == "retry") {
            retryButtons.emplace_back(&object);
        }
        const bool torch = object.GetComponent<Torch>() != nullptr;
        if (torch || object.CompareTag("Collectible")) {
            landmarks.push_back({Ref<GameObject>(&object), torch});
        }
        for (size_t c = 0; c < object.ComponentCount(); ++c) {
            Component& component = object.ComponentAt(c);
            if (component.Is<Gate>()) {
                gates.emplace_back(static_cast<Gate*>(&component));
            } else if (component.Is<Wire>()) {
                wires.emplace_back(static_cast<Wire*>(&component));
            }
        }
    }
}

GameObject* Autoplayer::FirstShown(const std::vector<Ref<GameObject>>& candidates) const {
    for (const Ref<GameObject>& candidate : candidates) {
        if (candidate && IsShown(*candidate)) {
            return candidate.Get();
        }
    }
    return nullptr;
}

// What PressNamedButton does, among the candidates, without searching the scene.
void Autoplayer::PressFirst(const std::vector<Ref<GameObject>>& candidates) {
    for (const Ref<GameObject>& candidate : candidates) {
        if (!candidate || !IsShown(*candidate)) {
            continue;
        }
        for (size_t i = 0; i < candidate->ComponentCount(); ++i) {
            Component& component = candidate->ComponentAt(i);
            if (component.Is<Button>() && component.IsAlive() &&
                static_cast<Button&>(component).Press()) {
                return;
            }
        }
    }
}

void Autoplayer::StartScene(double runTime) {
    phase = Phase::WaitToStart;
    phaseTime = runTime + kReactionSeconds;
    holding = false;
    releaseNextFrame = false;
    buttonSeenAt = -1.0;
    stillFrames = 0;
}

void Autoplayer::Feed(Engine& engine, double runTime) {
    Input& input = engine.input;
    if (releaseNextFrame) {
        input.PointerUp(pointer);
        releaseNextFrame = false;
    }
    LookAround(engine);
    GameObject* runner = FirstShown(runners);
    if (runner != runnerSeen.Get()) {
        runnerSeen = runner;
        StartScene(runTime);
    }
    if (PressPanelButton(runTime) || runner == nullptr) {
        return;
    }
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    switch (phase) {
        case Phase::WaitToStart:
            if (runTime >= phaseTime) {
                // Pressing low on the screen starts the run and keeps the finger on it.
                pointer = {width * 0.5f, height * 0.2f};
                input.PointerDown(pointer);
                holding = true;
                phase = Phase::Running;
                lastRunnerZ = runner->transform().position().z;
            }
            break;
        case Phase::Running:
            Steer(engine, *runner);
            break;
        case Phase::AtLevelEnd:
            if (!playToLose) {
                TapWires(engine, runTime);
            }
            break;
    }
}

bool Autoplayer::PressPanelButton(double runTime) {
    for (const std::vector<Ref<GameObject>>* candidates : {&continueButtons, &retryButtons}) {
        GameObject* button = FirstShown(*candidates);
        if (button == nullptr || button->GetComponent<Button>() == nullptr) {
            continue;
        }
        if (buttonSeenAt < 0.0) {
            buttonSeenAt = runTime;
        }
        if (runTime - buttonSeenAt >= kReactionSeconds) {
            PressFirst(*candidates);
            buttonSeenAt = -1.0;
        }
        return true;
    }
    return false;
}

void Autoplayer::CountBombWires() {
    std::fill(std::begin(neededByColor), std::end(neededByColor), 0);
    for (const Ref<Wire>& handle : wires) {
        const Wire* wire = handle.Get();
        if (wire == nullptr || !IsShown(wire->gameObject())) {
            continue;
        }
        // Cut wires hang loose: only the ones still taut on the bomb count.
        const WireType seen = SeenWireType(*wire);
        if (wire->gameObject().layer == Diffuser::kWireLayer && seen != WireType::black) {
            ++neededByColor[static_cast<int>(seen)];
        }
    }
}

bool Autoplayer::NeedsColor(WireType type) const {
    return type != WireType::black && neededByColor[static_cast<int>(type)] > 0;
}

float Autoplayer::ChooseTargetX(Engine& engine, const glm::vec3& runner) {
    float rowZ = std::numeric_limits<float>::max();
    // Nothing here moves anything.
    const uint64_t look = Transform::NewReadPass();
    shown.clear();
    // Each reference is looked up once: these loops run every frame over every gate and pickup.
    for (const Ref<Gate>& handle : gates) {
        const Gate* gate = handle.Get();
        if (gate == nullptr || !IsShown(gate->gameObject())) {
            continue;
        }
        const glm::vec3 at = gate->transform().PositionIn(look);
        shown.push_back({gate, at});
        if (at.z > runner.z + 0.2f) {
            rowZ = std::min(rowZ, at.z);
        }
    }
    row.clear();
    for (const ShownGate& gate : shown) {
        if (std::abs(gate.at.z - rowZ) < 0.5f) {
            row.push_back({gate.at.x, SeenGateType(*gate.gate)});
        }
    }
    // What else lies ahead: torches to keep clear of, and pickups, good or bad.
    ahead.clear();
    const bool rowNear = rowZ - runner.z < kPickupLookAhead;
    const glm::vec4 good = Settings::s(engine)->positiveColor;
    for (const Landmark& landmark : landmarks) {
        const GameObject* seen = landmark.object.Get();
        if (seen == nullptr || !IsShown(*seen)) {
            continue;
        }
        const GameObject& object = *seen;
        const glm::vec3 at = object.transform().PositionIn(look);
        const float distance = at.z - runner.z;
        if (distance < -0.5f || distance > kPickupLookAhead) {
            continue;
        }
        if (landmark.torch) {
            ahead.push_back({at.x, -kTorchPenalty});
        } else if (!playToLose && !rowNear && object.transform().lossyScale().x > 0.05f) {
            if (const MeshRenderer* model = object.GetComponentInChildren<MeshRenderer>()) {
                const bool positive = ColorDistance(model->materials.front().color, good) < 0.3f;
                ahead.push_back({at.x, positive ? kPickupWeight : -kPickupWeight});
            }
        }
    }
    // Score every lane: going through a needed gate is best when playing to win and worst when
    // playing to lose; a black gate or a torch is always to be kept clear of. Each gate and
    // each thing ahead adds to the lanes within its reach only, in the same order for every
    // lane, so a lane's score is the same sum whether the lanes or the things are gone through
    // first.
    const Lanes& lanes = TheLanes();
    std::array<float, Lanes::kMax> scores;
    for (size_t i = 0; i < lanes.count; ++i) {
        scores[i] = -kMoveCost * std::abs(lanes.x[i] - runner.x);
    }
    for (const SeenGate& gate : row) {
        const bool needed = NeedsColor(gate.type);
        ForLanesNear(lanes, gate.x, kGateHalfWidth + kRunnerRadius, [&](size_t i) {
            const float distance = std::abs(lanes.x[i] - gate.x);
            float& score = scores[i];
            if (gate.type == WireType::black && distance < kGateHalfWidth + kRunnerRadius) {
                score -= kBlackGatePenalty;
            }
            if (needed && distance < kGateHalfWidth - kRunnerRadius) {
                score += playToLose ? -kNeededGateWhenLosing : kNeededGateCentre - distance;
            } else if (needed && distance < kGateHalfWidth + kRunnerRadius) {
                score += playToLose ? -kNeededGateWhenLosing : -kNeededGateEdge;
            }
        });
    }
    for (const Sight& thing : ahead) {
        const float reach = thing.score < kTrapScore ? kTrapHalfWidth + kRunnerRadius + kTrapMargin
                                                     : kPickupHalfWidth + kRunnerRadius;
        ForLanesNear(lanes, thing.x, reach, [&](size_t i) {
            if (std::abs(lanes.x[i] - thing.x) < reach) {
                scores[i] += thing.score;
            }
        });
    }
    float bestX = runner.x;
    float bestScore = -std::numeric_limits<float>::max();
    for (size_t i = 0; i < lanes.count; ++i) {
        if (scores[i] > bestScore) {
            bestScore = scores[i];
            bestX = lanes.x[i];
        }
    }
    return std::clamp(bestX, -kTrackEdge, kTrackEdge);
}

void Autoplayer::Steer(Engine& engine, const GameObject& runner) {
    Input& input = engine.input;
    const glm::vec3 at = runner.transform().position();
    // A runner that no longer moves forward has reached the level end.
    stillFrames = std::abs(at.z - lastRunnerZ) < 1e-4f ? stillFrames + 1 : 0;
    lastRunnerZ = at.z;
    if (stillFrames > 10) {
        phase = Phase::AtLevelEnd;
        input.PointerUp(pointer);
        holding = false;
        return;
    }
    CountBombWires();
    const float targetX = ChooseTargetX(engine, at);
    const float width = static_cast<float>(input.screenWidth());
    if (!holding) {
        pointer = {width * 0.5f, pointer.y};
        input.PointerDown(pointer);
        holding = true;
        return;
    }
    const float step =
        std::clamp((targetX - at.x) * kSteeringGain, -kMaxPointerStep, kMaxPointerStep);
    const float next = pointer.x + step;
    if (next < width * 0.05f || next > width * 0.95f) {
        // Out of room at the screen edge: lift the finger and grab again in the middle.
        input.PointerUp(pointer);
        holding = false;
        return;
    }
    pointer.x = next;
    input.PointerMove(pointer);
}

void Autoplayer::TapWires(Engine& engine, double runTime) {
    if (runTime < phaseTime) {
        return;
    }
    phaseTime = runTime + kWireTapInterval;
    Camera* camera = Camera::main(engine);
    if (camera == nullptr) {
        return;
    }
    CountBombWires();
    for (const Ref<Wire>& handle : wires) {
        const Wire* wire = handle.Get();
        if (wire == nullptr || !IsShown(wire->gameObject()) || wire->gameObject().layer != 3 ||
            !NeedsColor(SeenWireType(*wire))) {
            continue;
        }
        const glm::vec3 screen = camera->WorldToScreenPoint(wire->transform().position());
        if (screen.z <= 0.f) {
            continue;
        }
        pointer = {screen.x, screen.y};
        engine.input.PointerDown(pointer);
        releaseNextFrame = true;
        return;
    }
}

}  // namespace sw
