/*
 * Keeps the wires still to be cut and works on the per-colour counts, which live in LevelManager.
 * Wires enter through AddWire and leave through CutWire, reached by a tap at the level end or by
 * the calls that cut by colour. Changes of a count end in UpdateUI, which raises the UI event and
 * logs the list. Cutting a black wire starts a delayed explosion; once no other colour is left the
 * defused event is raised, and the level is won at once if its end has been reached.
 */
#include "bomb/diffuser.hpp"

#include <algorithm>

#include "bomb/bomb.hpp"
#include "bomb/bomb_light.hpp"
#include "bomb/wire.hpp"
#include "flow/level_manager.hpp"
#include "platform/assert.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "ui/sound_manager.hpp"

namespace sw {

namespace {

constexpr float kBlackWireFuseSeconds = 0.5f;

}  // namespace

// This is the level's own list by reference, so an edit here is seen by its other readers too.
std::vector<ColorRequirement>& Diffuser::requirements() const {
    return LevelManager::Instance(engine()).requirements;
}

void Diffuser::Awake() {
    bomb = GetComponent<Bomb>();
}

void Diffuser::Update() {
    const Input& input = engine().input;
    if (LevelManager::Instance(engine()).state != LevelManager::LevelState::LevelEnd ||
        !input.GetMouseButtonDown()) {
        return;
    }
    Camera* camera = Camera::main(engine());
    if (camera == nullptr) {
        return;
    }
    Ray ray = camera->ScreenPointToRay(input.mousePosition());
    RaycastHit hit;
    // The mask holds only the wire layer's bit, so objects on other layers cannot block the tap.
    if (!engine().physics.Raycast(ray, std::numeric_limits<float>::max(), 1 << kWireLayer, hit)) {
        return;
    }
    Wire* wire = hit.collider->GetComponent<Wire>();
    // A wire that is not in this list, such as one already cut, is ignored.
    if (wire != nullptr && std::find(wires.begin(), wires.end(), wire) != wires.end()) {
        CutThisWireAndUpdateRequirements(*wire);
    }
}

void Diffuser::AddWire(Wire& wire) {
    // Adding the same wire twice must not raise its colour's count twice.
    if (std::find(wires.begin(), wires.end(), &wire) != wires.end()) {
        return;
    }
    wires.emplace_back(&wire);
    PopulateWireRequirementList(wire.type);
}

void Diffuser::PopulateWireRequirementList(WireType wireType) {
    // A counted colour moves to the end: the list ends up in the order of each colour's last
    // wire.
    std::vector<ColorRequirement>& list = requirements();
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const ColorRequirement& r) { return r.type == wireType; });
    // Adding colours A, B, A in turn gives A 1; then A 1, B 1; then B 1, A 2.
    int amount = 1;
    if (found != list.end()) {
        amount = found->requiredAmount + 1;
        list.erase(found);
    }
    list.push_back({wireType, amount});
    UpdateUI();
}

// Gives -1 when the colour is absent or its count is down to 0. Finished entries stay in the list
// at 0, which is why the amount is tested as well as the type.
int Diffuser::FirstRequired(WireType type) const {
    const std::vector<ColorRequirement>& list = requirements();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].type == type && list[i].requiredAmount >= 1) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Wire* Diffuser::CutWireOfTypeIfRequired(WireType type, bool isGateCut) {
    const int index = FirstRequired(type);
    if (index < 0) {
        return nullptr;
    }
    Wire* cut = CutWireOfType(type, isGateCut);
    // The index was found before the cut, so nothing that runs during the cut may reorder the
    // list. When the last wire goes, BombDefusedEvent is raised before this count drops.
    requirements()[static_cast<size_t>(index)].requiredAmount -= 1;
    UpdateUI();
    return cut;
}

Wire* Diffuser::CutWireOfType(WireType type, bool isGateCut) {
    for (const Ref<Wire>& wire : wires) {
        if (wire && wire->type == type) {
            // The pointer is taken first because CutWire erases from the vector being walked,
            // after which the loop's reference no longer names this wire. Returning at once ends
            // the loop for the same reason.
            Wire* found = wire.Get();
            CutWire(*found, isGateCut);
            return found;
        }
    }
    return nullptr;
}

bool Diffuser::CutThisWireAndUpdateRequirements(Wire& wire) {
    const int index = FirstRequired(wire.type);
    if (index < 0) {
        return false;
    }
    CutWire(wire, false);
    requirements()[static_cast<size_t>(index)].requiredAmount -= 1;
    UpdateUI();
    return true;
}

void Diffuser::CutWire(Wire& wire, bool isGateCut) {
    if (wire.type == WireType::black) {
        StartRoutine(BlackGate());
    }
    // A wire that reports it was not cut stays in the list and is not logged.
    if (!wire.CutWire(isGateCut)) {
        return;
    }
    RecordCut(wire, isGateCut);
    std::erase(wires, &wire);
    // Black wires are left out of the count, so those still uncut do not hold up the defusing.
    if (noOfWiresExceptBlack() == 0) {
        LevelManager& level = LevelManager::Instance(engine());
        if (level.state == LevelManager::LevelState::LevelEnd) {
            level.BombDefusedEvent.Raise();
            level.WinGame();
        } else {
            // Won later, when the runner reaches the level end.
            level.BombDefusedEvent.Raise();
        }
    }
}

void Diffuser::RecordCut(const Wire& wire, bool isGateCut) {
    engine().log.Record("cut",
                        {{"color", WireTypeName(wire.type)}, {"by", isGateCut ? "gate" : "tap"}});
}

// A colour stays valid after its count reaches 0, since its entry remains. Black is refused even
// though AddWire gives it an entry like the others.
bool Diffuser::IsTypeValid(WireType type) const {
    if (type == WireType::black) {
        return false;
    }
    const std::vector<ColorRequirement>& list = requirements();
    return std::any_of(list.begin(), list.end(),
                       [&](const ColorRequirement& r) { return r.type == type; });
}

int Diffuser::noOfWiresExceptBlack() const {
    return static_cast<int>(std::count_if(wires.begin(), wires.end(), [](const Ref<Wire>& w) {
        return w && w->type != WireType::black;
    }));
}

// The lights do not change here; they follow mistakeCount when UpdateBombLights runs.
void Diffuser::AddMistake() {
    ++mistakeCount;
    if (SoundManager* sound = SoundManager::Instance(engine())) {
        sound->CutFail();
    }
    engine().log.Record("mistake", {{"count", mistakeCount}});
}

void Diffuser::UpdateUI() {
    LevelManager& level = LevelManager::Instance(engine());
    level.UpdateUIEvent.Raise();
    // Written without building JSON, so that a cut allocates nothing; the list holds at most
    // one entry per colour.
    constexpr size_t kMaxEntries = 5;
    SW_ASSERT(level.requirements.size() <= kMaxEntries);
    EventLog::Value pairs[kMaxEntries][2];
    EventLog::Value entries[kMaxEntries];
    // The clamp keeps the writes below inside the fixed arrays, whatever the assertion does.
    const size_t count = std::min(level.requirements.size(), kMaxEntries);
    for (size_t i = 0; i < count; ++i) {
        const ColorRequirement& r = level.requirements[i];
        pairs[i][0] = WireTypeName(r.type);
        pairs[i][1] = r.requiredAmount;
        // The entry is a view of its row in pairs, not a copy, so both arrays have to live until
        // Record returns.
        entries[i] = std::span<const EventLog::Value>(pairs[i]);
    }
    engine().log.Record("requirements",
                        {{"list", std::span<const EventLog::Value>(entries, count)}});
}

void Diffuser::UpdateBombLights() {
    // One light per mistake, in list order: with 2 mistakes and 3 lights the first two turn red.
    // Mistakes beyond the number of lights change nothing more.
    for (size_t i = 0; i < bombLights.size() && static_cast<int>(i) < mistakeCount; ++i) {
        if (bombLights[i]) {
            bombLights[i]->SetState(BombLight::State::Red);
        }
    }
}

// Runs as a coroutine, so CutWire goes on without waiting: the sound and the change to WillExplode
// come half a second later.
Routine Diffuser::BlackGate() {
    co_await WaitForSeconds{kBlackWireFuseSeconds};
    if (SoundManager* sound = SoundManager::Instance(engine())) {
        sound->Explode();
    }
    SetBombWillExplode();
    co_await NextFrame{};
}

void Diffuser::SetBombWillExplode() {
    bomb->SetState(Bomb::State::WillExplode);
}

std::span<const Component::Method> Diffuser::Methods() const {
    static const Method methods[] = {
        SW_METHOD(Diffuser, AddMistake),
        SW_METHOD(Diffuser, UpdateUI),
        SW_METHOD(Diffuser, UpdateBombLights),
    };
    return methods;
}

}  // namespace sw
