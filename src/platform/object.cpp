/*
 * Hands out and takes back registry slots, which is how a Ref learns that its target is gone.
 * Register stores the slot's generation in the object, and MarkDestroyed gives the slot back with
 * a higher generation, so older Refs no longer resolve.
 */
#include "platform/object.hpp"

#include <new>

#include "platform/block_pool.hpp"

namespace sw {

uint32_t ObjectRegistry::Acquire(Object* object) {
    // freeHead moves along the list instead of erasing from its front. With slots 4 and 7 freed, 4
    // goes out first, then 7, and the list starts over.
    if (freeHead < freeSlots.size()) {
        const uint32_t slot = freeSlots[freeHead++];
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

void ObjectRegistry::Release(uint32_t slot) {
    entries[slot].object = nullptr;
    ++entries[slot].generation;
    freeSlots.push_back(slot);
}

namespace detail {

Object* CloneContext::Remap(const Object* original) const {
    for (const auto& [from, to] : mapping) {
        if (from == original) {
            return to;
        }
    }
    return nullptr;
}

}  // namespace detail

// Under AddressSanitizer each object keeps its own heap block, so that a use after its
// destruction is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define SW_POOLED_OBJECTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SW_POOLED_OBJECTS 0
#endif
#endif
#ifndef SW_POOLED_OBJECTS
#define SW_POOLED_OBJECTS 1
#endif

void* Object::operator new(std::size_t size) {
    return SW_POOLED_OBJECTS ? block_pool::Allocate(size) : ::operator new(size);
}

void Object::operator delete(void* block, std::size_t size) noexcept {
    if (SW_POOLED_OBJECTS) {
        block_pool::Free(block, size);
    } else {
        ::operator delete(block);
    }
}

Object::Object(const Object& other) : name(other.name) {
    if (other.registry != nullptr) {
        Register(*other.registry);
    }
}

Object::~Object() {
    MarkDestroyed();
}

void Object::Register(ObjectRegistry& owner) {
    SW_ASSERT(registry == nullptr);
    registry = &owner;
    slot = owner.Acquire(this);
    generation = owner.entries[slot].generation;
}

void Object::MarkDestroyed() {
    // The destructor calls this again after an explicit destruction; without the check the slot
    // would be freed twice and end up with two owners.
    if (IsAlive()) {
        registry->Release(slot);
        destroyed = true;
    }
}

}  // namespace sw
