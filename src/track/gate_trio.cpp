/*
 * Picks which of its child gates stay on the track, then logs the colours and positions of those
 * left. The shuffle comes before the selection, because the loop keeps the first noOfGates
 * entries. Its checks read each gate's type, so they match the final gates only if Gate::Start has
 * already run on them.
 */
#include "track/gate_trio.hpp"

#include <span>
#include <utility>
#include <vector>

#include "bomb/diffuser.hpp"
#include "flow/level_manager.hpp"
#include "platform/engine.hpp"
#include "track/gate.hpp"

namespace sw {

namespace {

constexpr int kMostOfAKind = 3;

}  // namespace

void GateTrio::Start() {
    std::vector<Gate*> found;
    gameObject().GetComponentsInChildren(found);
    for (Gate* gate : found) {
        gates.emplace_back(gate);
    }
    LevelManager& level = LevelManager::Instance(engine());
    // Levels below 3 keep one gate; later ones keep 1 to 3, as the upper bound is left out.
    noOfGates = level.currentLevel < 3 ? 1 : engine().random.Range(1, 4);
    ShuffleList();

    Diffuser* diffuser = level.diffuser.Get();
    std::vector<EventLog::Value> shown;
    std::vector<EventLog::Value> shownX;
    shown.reserve(gates.size());
    shownX.reserve(gates.size());
    int i = 0;
    int black = 0;
    int invalid = 0;
    for (const Ref<Gate>& gate : gates) {
        GameObject& object = gate->gameObject();
        if (i >= noOfGates) {
            object.SetActive(false);
            continue;
        }
        object.SetActive(true);
        // Hides the third black gate, so at most two stay.
        if (gate->type == WireType::black && ++black >= kMostOfAKind) {
            black = kMostOfAKind;
            object.SetActive(false);
        }
        if (diffuser != nullptr && !diffuser->IsTypeValid(gate->type) &&
            ++invalid >= kMostOfAKind) {
            invalid = kMostOfAKind;
            object.SetActive(false);
        }
        if (object.activeSelf()) {
            shown.push_back(WireTypeName(gate->type));
            shownX.push_back(object.transform().position().x);
        }
        // Hidden duplicates count too, so fewer than noOfGates may remain.
        ++i;
    }
    engine().log.Record("gate", {{"colors", std::span<const EventLog::Value>(shown)},
                                 {"x", std::span<const EventLog::Value>(shownX)}});
}

void GateTrio::ShuffleList() {
    const int count = static_cast<int>(gates.size());
    for (int i = 0; i < count; ++i) {
        // Starting at i lets an entry stay put, which keeps all orders equally likely.
        const int j = engine().random.Range(i, count);
        std::swap(gates[static_cast<size_t>(i)], gates[static_cast<size_t>(j)]);
    }
}

}  // namespace sw
