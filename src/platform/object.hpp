#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/assert.hpp"

namespace sw {

class ObjectRegistry;

// Base of everything a scene holds (game objects and components). Each object owns a slot in
// its engine's registry whose generation moves on when the object is destroyed, so a Ref to it
// reads as absent from that moment on, even while its memory lives until the end of the frame.
// A component takes its slot when it is attached to an object; a copy takes one at once.
class Object {
public:
    Object() = default;
    // An object outside any scene that takes its slot at once (an owner for callbacks).
    explicit Object(ObjectRegistry& owner) { Register(owner); }
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // A scene load drops and makes hundreds of objects: their memory comes from the block pool
    // and goes back to it, rather than through the heap each time.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    std::string name;

    bool IsAlive() const;

    uint32_t Slot() const { return slot; }
    uint32_t Generation() const { return generation; }
    ObjectRegistry* Registry() const { return registry; }

private:
    friend class Engine;
    friend class GameObject;
    void Register(ObjectRegistry& owner);
    // Turns every Ref to this object into an absent one. Memory is released by the owner.
    void MarkDestroyed();

    ObjectRegistry* registry = nullptr;
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    // Only MarkDestroyed frees a slot, so this says what resolving the slot would, without
    // reaching into the registry (a cache miss for each object the frame's passes ask about).
    bool destroyed = false;
};

namespace detail {

struct RefBase;

// While a template tree is cloned, every Ref copied is noted here so that references into the
// template can be pointed at the matching objects of the clone afterwards.
struct CloneContext {
    std::vector<RefBase*> copiedRefs;
    std::vector<std::pair<const Object*, Object*>> mapping;
    Object* Remap(const Object* original) const;
};

}  // namespace detail

// The slots of one engine's objects. Slots are reused in first-freed-first-reused order so that
// slot numbers, and with them everything derived from them, are the same from run to run.
class ObjectRegistry {
public:
    ObjectRegistry() = default;
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    Object* Resolve(uint32_t slot, uint32_t generation) const {
        if (slot >= entries.size()) {
            return nullptr;
        }
        const Entry& entry = entries[slot];
        return entry.generation == generation ? entry.object : nullptr;
    }

    // The clone in progress, if any: the Refs its component copies make are noted in it.
    detail::CloneContext* activeClone = nullptr;

private:
    friend class Object;
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 0;
    };

    uint32_t Acquire(Object* object);
    void Release(uint32_t slot);

    std::vector<Entry> entries;
    std::vector<uint32_t> freeSlots;
    size_t freeHead = 0;
};

// In the header: it is asked for everywhere, every frame.
inline bool Object::IsAlive() const {
    return registry != nullptr && !destroyed;
}

namespace detail {

struct RefBase {
    static constexpr uint32_t kNone = UINT32_MAX;
    ObjectRegistry* registry = nullptr;
    uint32_t slot = kNone;
    uint32_t generation = 0;

    RefBase() = default;
    explicit RefBase(const Object* object) {
        if (object != nullptr && object->Registry() != nullptr) {
            registry = object->Registry();
            slot = object->Slot();
            generation = object->Generation();
        }
    }
    RefBase(const RefBase& other)
        : registry(other.registry), slot(other.slot), generation(other.generation) {
        if (registry != nullptr && registry->activeClone != nullptr) {
            registry->activeClone->copiedRefs.push_back(this);
        }
    }
    RefBase& operator=(const RefBase& other) = default;

    Object* Raw() const {
        return registry == nullptr ? nullptr : registry->Resolve(slot, generation);
    }
};

}  // namespace detail

// A non-owning reference to a scene object or component that reads as absent once the target
// is destroyed. Prefer it to raw pointers for anything kept beyond the current call. Reaching
// through an absent one (-> or *) is a programming error that debug builds stop at.
template <typename T>
class Ref : detail::RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(static_cast<T*>(other.Get())) {}

    T* Get() const { return static_cast<T*>(Raw()); }
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    // Whether both were made for the same object, alive or not, without looking it up: while
    // either of them reads a live target, the same answer as ==.
    bool NamesSame(const Ref& other) const {
        return registry == other.registry && slot == other.slot && generation == other.generation;
    }

    void Reset() { *this = Ref(); }

private:
    T* Live() const {
        T* target = Get();
        SW_DEBUG_ASSERT(target != nullptr);
        return target;
    }
};

}  // namespace sw
