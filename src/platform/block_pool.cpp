/*
 * Serves small blocks by size class: Allocate reuses a freed block of the class, else carves a new
 * one from the arena, else calls the heap. Free puts arena blocks back on their class's list and
 * hands others to the heap. Nothing is locked, and blocks are neither split nor merged.
 */
#include "platform/block_pool.hpp"

#include <array>
#include <cstdint>
#include <new>

namespace sw::block_pool {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;  // blocks of 16, 32, ... 1,024 bytes
constexpr std::size_t kArenaBytes = std::size_t{4} << 20;

// The link lives in the freed block's own first bytes, so the lists need no memory of their own.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    alignas(kGrain) std::array<std::byte, kArenaBytes> arena;
    std::size_t used = 0;
    std::array<FreeBlock*, kClasses> freeLists{};

    bool Owns(const void* block) const {
        const auto* p = static_cast<const std::byte*>(block);
        return p >= arena.data() && p < arena.data() + arena.size();
    }
};

// Reserved address space only: pages are touched as blocks are first carved.
Pool& ThePool() {
    // Without parentheses after Pool the arena is left unzeroed. The pool is never deleted, so
    // destructors that run at exit can still free into it.
    static Pool* pool = new Pool;
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    // Sizes 1 to 16 give class 0, 17 gives 1 and 1,024 gives 63. Size 0 would wrap around, so
    // callers pass 1 instead.
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size == 0 ? 1 : size);
    Pool& pool = ThePool();
    if (sizeClass < kClasses) {
        if (FreeBlock* block = pool.freeLists[sizeClass]) {
            pool.freeLists[sizeClass] = block->next;
            return block;
        }
        const std::size_t bytes = (sizeClass + 1) * kGrain;
        if (pool.used + bytes <= pool.arena.size()) {
            void* block = pool.arena.data() + pool.used;
            pool.used += bytes;
            return block;
        }
    }
    return ::operator new(size);
}

void Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    Pool& pool = ThePool();
    // The address decides, not the size: a small block may have come from the heap once the arena
    // was spent.
    if (!pool.Owns(block)) {
        ::operator delete(block);
        return;
    }
    const std::size_t sizeClass = ClassOf(size == 0 ? 1 : size);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.freeLists[sizeClass];
    pool.freeLists[sizeClass] = freed;
}

}  // namespace sw::block_pool
