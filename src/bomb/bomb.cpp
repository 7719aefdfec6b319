/*
 * Builds the bomb's wires, runs its countdown and carries it to being defused or blowing up. Start
 * draws the wires, sets remainingTime and subscribes to the level's events; after that Update
 * ticks the time only in the Countdown state. Once the time falls below zero, SetState announces
 * the blast and schedules Explode, which ends in LoseGame. AddTime changes the same remainingTime
 * from outside the tick and shows a callout beside the display.
 */
#include "bomb/bomb.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include <nlohmann/json.hpp>

#include "bomb/blinker.hpp"
#include "bomb/orvex_rope.hpp"
#include "bomb/text_feedback.hpp"
#include "bomb/wire.hpp"
#include "flow/level_manager.hpp"
#include "flow/settings.hpp"
#include "platform/engine.hpp"
#include "platform/extension_methods.hpp"
#include "platform/mesh_renderer.hpp"
#include "runner/player_movement.hpp"

namespace sw {

namespace {

// Must not exceed the 11 entries of kWirePositions, which GenerateWires indexes without a check.
constexpr int kMaxWires = 7;
constexpr float kMinimumStartTime = 10.f;
constexpr float kExplodeDelaySeconds = 1.15f;
// Wire slots outward from the middle, alternating right and left.
constexpr int kWirePositions[] = {0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5};
constexpr float kWireSpan = 0.092f;
constexpr float kWireTilt = 45.f;

}  // namespace

const char* BombStateName(Bomb::State state) {
    switch (state) {
        case Bomb::State::Idle:
            return "Idle";
        case Bomb::State::Countdown:
            return "Countdown";
        case Bomb::State::WillExplode:
            return "WillExplode";
        case Bomb::State::Exploded:
            return "Exploded";
        case Bomb::State::Defused:
            return "Defused";
    }
    return "Idle";
}

// Rounds down where the display rounds to nearest: at 9.7 s this gives 9 while the text shows 10,
// and just below zero it gives -1.
int Bomb::remainingIntTime() const {
    return static_cast<int>(std::floor(remainingTime));
}

int Bomb::noOfWires() const {
    return std::min(LevelManager::Instance(engine()).noOfWires, kMaxWires);
}

int Bomb::noOfDifferentWires() const {
    return std::min(LevelManager::Instance(engine()).noOfDifferentWires,
                    static_cast<int>(Settings::s(engine())->colors.size()));
}

void Bomb::Start() {
    playerMovement = gameObject().GetComponentInParent<PlayerMovement>();
    orvexRope = gameObject().GetComponentInChildren<OrvexRope>();
    GenerateWires();
    LevelManager& level = LevelManager::Instance(engine());
    remainingTime = std::max(level.countdownStartTime, kMinimumStartTime);
    // One tick outside the Countdown state, so that the text shows the starting time at once;
    // remainingTime has to be set before it.
    UpdateTime();
    level.BombDefusedEvent.Subscribe(*this, [this] { OnBombDefused(); });
    level.GameStartedEvent.Subscribe(*this, [this] { OnGameStarted(); });
    level.LevelEndEnteredEvent().Subscribe(*this, [this] { OnLevelEndEntered(); });
    level.GameLostEvent().Subscribe(*this, [this] { OnGameLost(); });
}

// Wires are drawn with replacement, so colours can repeat; only black is limited. Each draw takes
// from the engine's random generator, so adding or reordering draws changes the wires a given seed
// produces.
void Bomb::GenerateWires() {
    if (!wireTemplate || !wireTransform1) {
        return;
    }
    const int n = noOfWires();
    std::vector<ColorInfo>& colors = Settings::s(engine())->colors;
    // The asset outlives the level, so the order flips at every level load.
    std::reverse(colors.begin(), colors.end());
    // Takes the first entries of the flipped table: with A, B, C, D and two colours, one load
    // draws from D and C, the next from A and B. The count is capped by the table's size and
    // floored at 0, which keeps the end iterator in range.
    std::vector<ColorInfo> palette(colors.begin(),
                                   colors.begin() + std::max(0, noOfDifferentWires()));
    // Dividing by n + 1 keeps the outer wires off the ends and allows n = 0. Three wires are 0.023
    // apart, at 0, 0.023 and -0.023.
    const float spacing = kWireSpan / static_cast<float>(n + 1);
    EventLog::Fields drawn = EventLog::Fields::array();
    for (int i = 0; i < n; ++i) {
        if (palette.empty()) {
            engine().log.Log("Bomb: no wire colour to draw from; the bomb has fewer wires");
            break;
        }
        GameObject& clone = engine().Instantiate(*wireTemplate, wireTransform1.Get());
        clone.transform().localPosition = {spacing * static_cast<float>(kWirePositions[i]), 0.f,
                                           0.f};
        clone.transform().localRotation = QuatFromEuler({kWireTilt, 0.f, 0.f});
        Random& random = engine().random;
        int drawnIndex = random.Range(0, static_cast<int>(palette.size()));
        ColorInfo entry = palette[static_cast<size_t>(drawnIndex)];
        if (entry.type == WireType::black && i == 0) {
            // The middle wire is never black: draw it again from every other colour, and let
            // black back in, at the end, for the wires after it.
            const ColorInfo black = entry;
            palette.assign(colors.begin(), colors.end());
            std::erase_if(palette, [](const ColorInfo& c) { return c.type == WireType::black; });
            if (palette.empty()) {
                engine().log.Log("Bomb: the colour table has no colour but black");
                // The clone already exists by now, so leaving the loop without this would keep a
                // wire that was never given a colour.
                engine().Destroy(clone);
                break;
            }
            entry = palette[static_cast<size_t>(random.Range(0, static_cast<int>(palette.size())))];
            palette.push_back(black);
        } else if (entry.type == WireType::black) {
            // At most one black wire.
            palette.erase(palette.begin() + drawnIndex);
        }
        if (auto* wire = clone.GetComponent<Wire>()) {
            wire->Init(entry);
        }
        drawn.push_back(WireTypeName(entry.type));
    }
    engine().log.Record("wires", {{"colors", drawn}});
}

void Bomb::Update() {
    if (state == State::Countdown) {
        UpdateTime();
    }
}

void Bomb::UpdateTime() {
    // Faster than the clock while much time is left: 4 shown seconds a second at 25 s,
    // 0.86 at 0 s. Not clamped, so above 25 s it runs faster still.
    const float rate = ExtensionMethods::Remap(remainingTime, 0.f, 25.f, 0.93f, 2.f);
    // The remapped rate is squared: at 10 s it is 1.358, so about 1.84 shown seconds pass per real
    // second.
    remainingTime -= rate * rate * engine().time.deltaTime;
    UpdateDisplay(remainingTime);
    if (remainingTime < 0.f) {
        SetState(State::WillExplode);
    }
}

void Bomb::UpdateDisplay(float seconds) {
    if (!timeTextMesh) {
        return;
    }
    // Whole seconds, rounded half away from zero; as an integer a moment below zero shows "0".
    char text[24];
    // to_chars adds no terminator, so the length comes from written.ptr. A 64-bit number needs at
    // most 20 characters, so the buffer always suffices.
    const auto written = std::to_chars(std::begin(text), std::end(text), std::llround(seconds));
    timeTextMesh->SetText({text, static_cast<size_t>(written.ptr - text)});
}

// A negative amount takes time away but stops at 0, while the callout still shows the full amount.
// With 3 s left, -5 leaves 0, which does not set off the blast by itself: the next Countdown tick
// takes the time below zero and does. Once the bomb is defused, only positive amounts count.
void Bomb::AddTime(float additionalTime) {
    if (additionalTime <= 0.f && isDefused()) {
        return;
    }
    remainingTime = std::max(0.f, remainingTime + additionalTime);
    GiveFeedback(additionalTime);
    UpdateDisplay(remainingTime);
    if (orvexRope) {
        orvexRope->Collect(additionalTime);
    }
}

TextFeedback* Bomb::GiveFeedback(float additionalTime) {
    if (!textFeedback || !playerMovement) {
        return nullptr;
    }
    Engine& e = engine();
    const glm::vec3 at = transform().position() + glm::vec3(1.f, 0.f, 1.f);
    GameObject& clone = e.Instantiate(*textFeedback, at, glm::quat(1, 0, 0, 0));
    clone.transform().SetParent(&playerMovement->transform(), true);
    auto* feedback = clone.GetComponentInChildren<TextFeedback>();
    if (feedback != nullptr) {
        // The amount the pickup added, signed, in whole seconds.
        feedback->SetText(std::round(additionalTime));
    }
    // Comes after the parenting, because DisplayArea gives its centre in the runner's frame.
    callouts.Place(clone, e.time.time, DisplayArea());
    return feedback;
}

// The countdown's plate (or, without one, its text's spot) in the runner's frame, where the
// callouts live.
CalloutLanes::Area Bomb::DisplayArea() const {
    CalloutLanes::Area area;
    if (!timeTextMesh || !playerMovement) {
        return area;
    }
    const Transform& runner = playerMovement->transform();
    const Transform* plate = &timeTextMesh->transform();
    if (const Blinker* blinker = timeTextMesh->GetComponent<Blinker>();
        blinker != nullptr && blinker->backgroundMesh) {
        plate = &blinker->backgroundMesh->transform();
        // The plate is a unit quad.
        area.half = 0.5f * glm::vec2(plate->lossyScale());
    }
    area.center = glm::vec2(runner.InverseTransformPoint(plate->position()));
    return area;
}

// Setting the current state again does nothing, so the blast is not scheduled twice. The new state
// is stored last; a BombWillExplodeEvent handler that called SetState would have its state
// overwritten on return.
void Bomb::SetState(State newState) {
    if (newState == state) {
        return;
    }
    engine().log.Record("bomb", {{"state", BombStateName(newState)}, {"remaining", remainingTime}});
    if (newState == State::Defused) {
        ActivateConfetti();
        // While the level is still being played the bomb stays attached, and OnLevelEndEntered
        // drops it later.
        if (LevelManager::Instance(engine()).state != LevelManager::LevelState::Playing) {
            Drop();
        }
    }
    if (newState == State::WillExplode) {
        // Raised while the old state is still stored.
        LevelManager::Instance(engine()).BombWillExplodeEvent.Raise();
        // The name has to match the entry in Methods.
        Invoke("Explode", kExplodeDelaySeconds);
        // The clock arrives here already below zero, so this serves a blast with time left: 12 s
        // becomes 0.1, while 0.4 stays. The log entry above keeps the real figure.
        if (remainingTime > 0.5f) {
            remainingTime = 0.1f;
        }
    }
    state = newState;
}

void Bomb::Explode() {
    Engine& e = engine();
    e.log.Record("explosion");
    if (explosionParticles) {
        // Created as an object of its own, not under the bomb, so that OnGameLost can switch the
        // bomb off without hiding the blast.
        GameObject& blast =
            e.Instantiate(*explosionParticles, transform().position(), glm::quat(1, 0, 0, 0));
        blast.transform().localScale = glm::vec3(2.f);
    }
    LevelManager::Instance(engine()).LoseGame();
}

void Bomb::Drop() {
    // Both SetState and OnLevelEndEntered can ask for the drop; the flag keeps a second call from
    // adding another Rigidbody.
    if (isDropped) {
        return;
    }
    gameObject().AddComponent<Rigidbody>();
    transform().SetParent(nullptr, true);
    isDropped = true;
}

void Bomb::ActivateConfetti() {
    for (const Ref<GameObject>& effect : confetti) {
        if (effect) {
            effect->SetActive(true);
        }
    }
}

void Bomb::OnLevelEndEntered() {
    if (isDefused()) {
        Drop();
    }
}

void Bomb::OnGameLost() {
    gameObject().SetActive(false);
}

std::span<const Component::Method> Bomb::Methods() const {
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static const Method methods[] = {SW_METHOD(Bomb, Explode)};
    return methods;
}

}  // namespace sw
