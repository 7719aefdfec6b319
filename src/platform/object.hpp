#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace sw {

// Base of everything a scene holds (game objects and components). Each object owns a slot in a
// registry whose generation moves on when the object is destroyed, so a Ref to it reads as
// absent from that moment on, even while its memory lives until the end of the frame.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    bool IsAlive() const;

    uint32_t Slot() const { return slot; }
    uint32_t Generation() const { return generation; }

private:
    friend class Engine;
    friend class GameObject;
    // Turns every Ref to this object into an absent one. Memory is released by the owner.
    void MarkDestroyed();

    uint32_t slot;
    uint32_t generation;
};

namespace detail {

struct RefBase;

// Lookups of the registry that Ref uses.
Object* Resolve(uint32_t slot, uint32_t generation);

// While a template tree is cloned, every Ref copied is noted here so that references into the
// template can be pointed at the matching objects of the clone afterwards.
struct CloneContext {
    std::vector<RefBase*> copiedRefs;
    std::vector<std::pair<const Object*, Object*>> mapping;
    Object* Remap(const Object* original) const;
};
extern thread_local CloneContext* activeClone;

struct RefBase {
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t slot = kNone;
    uint32_t generation = 0;

    RefBase() = default;
    explicit RefBase(const Object* object) {
        if (object != nullptr) {
            slot = object->Slot();
            generation = object->Generation();
        }
    }
    RefBase(const RefBase& other) : slot(other.slot), generation(other.generation) {
        if (activeClone != nullptr) {
            activeClone->copiedRefs.push_back(this);
        }
    }
    RefBase& operator=(const RefBase& other) = default;

    Object* Raw() const { return slot == kNone ? nullptr : Resolve(slot, generation); }
};

}  // namespace detail

// A non-owning reference to a scene object or component that reads as absent once the target
// is destroyed. Prefer it to raw pointers for anything kept beyond the current call.
template <typename T>
class Ref : detail::RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(static_cast<T*>(other.Get())) {}

    T* Get() const { return static_cast<T*>(Raw()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() { *this = Ref(); }
};

}  // namespace sw
