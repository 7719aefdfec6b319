#pragma once

#include <cstddef>

namespace sw {

// Small blocks for memory that scenes take and give back all the time (lists of children,
// routine frames): carved from one arena that is never returned and kept on free lists by
// size, so that a steady frame that needs one reuses a block rather than calling the heap.
// Blocks above the largest size, or once the arena is spent, come from the heap. Main thread
// only, like the rest of the scene.
namespace block_pool {

void* Allocate(std::size_t size);
// size: as given to Allocate.
void Free(void* block, std::size_t size) noexcept;

}  // namespace block_pool

template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(block_pool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { block_pool::Free(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace sw
