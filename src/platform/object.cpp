#include "platform/object.hpp"

#include "platform/assert.hpp"

namespace sw {

namespace {

struct Entry {
    Object* object = nullptr;
    uint32_t generation = 0;
};

// Slots are reused in first-freed-first-reused order so that slot numbers, and with them
// everything derived from them, are the same from run to run.
struct Registry {
    std::vector<Entry> entries;
    std::vector<uint32_t> freeSlots;
    size_t freeHead = 0;

    uint32_t Acquire(Object* object) {
        if (freeHead < freeSlots.size()) {
            uint32_t slot = freeSlots[freeHead++];
            if (freeHead == freeSlots.size()) {
                freeSlots.clear();
                freeHead = 0;
            }
            entries[slot].object = object;
            return slot;
        }
        entries.push_back({object, 0});
        return static_cast<uint32_t>(entries.size() - 1);
    }

    void Release(uint32_t slot) {
        entries[slot].object = nullptr;
        ++entries[slot].generation;
        freeSlots.push_back(slot);
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

namespace detail {

thread_local CloneContext* activeClone = nullptr;

Object* Resolve(uint32_t slot, uint32_t generation) {
    const Registry& registry = TheRegistry();
    if (slot >= registry.entries.size()) {
        return nullptr;
    }
    const Entry& entry = registry.entries[slot];
    return entry.generation == generation ? entry.object : nullptr;
}

Object* CloneContext::Remap(const Object* original) const {
    for (const auto& [from, to] : mapping) {
        if (from == original) {
            return to;
        }
    }
    return nullptr;
}

}  // namespace detail

Object::Object() {
    slot = TheRegistry().Acquire(this);
    generation = TheRegistry().entries[slot].generation;
}

Object::Object(const Object& other) : Object() {
    name = other.name;
}

Object::~Object() {
    if (IsAlive()) {
        TheRegistry().Release(slot);
    }
}

bool Object::IsAlive() const {
    return detail::Resolve(slot, generation) == this;
}

void Object::MarkDestroyed() {
    if (IsAlive()) {
        TheRegistry().Release(slot);
    }
}

}  // namespace sw
