// A steady frame must not touch the heap: a phone game that allocates every frame pays for it
// in pauses and battery. This binary counts every global operator new while the built-in
// player plays whole levels, and fails on any allocation in a frame where no object was
// cloned or destroyed, no component added or removed, no panel opened and no scene loaded;
// what those other frames allocate is printed. It is its own binary because it replaces the global
// allocation functions.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "flow/level_manager.hpp"
#include "platform/engine.hpp"
#include "platform/singleton.hpp"
#include "support/autoplayed_game.hpp"
#include "ui/ui_manager.hpp"

namespace {

std::atomic<long long> allocations{0};

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace sw {
namespace {

struct Tally {
    long long steadyFrames = 0;
    long long steadyAllocations = 0;
    long long otherFrames = 0;
    long long otherAllocations = 0;
    std::string firstSteadyAllocation;
};

// What the frame changed that may allocate: objects made or destroyed (a new object goes to the
// end of the engine's list), components added or removed, a panel shown, a scene loaded.
struct SceneMark {
    size_t objectCount = 0;
    size_t componentCount = 0;
    const GameObject* lastObject = nullptr;
    uint32_t lastSlot = 0;
    uint32_t lastGeneration = 0;
    Ref<LevelManager> level;
    bool completeShown = false;
    bool failedShown = false;

    static SceneMark Of(const Engine& engine) {
        SceneMark mark;
        mark.objectCount = engine.ObjectCount();
        for (size_t i = 0; i < mark.objectCount; ++i) {
            mark.componentCount += engine.ObjectAt(i).ComponentCount();
        }
        if (mark.objectCount > 0) {
            mark.lastObject = &engine.ObjectAt(mark.objectCount - 1);
            mark.lastSlot = mark.lastObject->Slot();
            mark.lastGeneration = mark.lastObject->Generation();
        }
        mark.level = FindInstance<LevelManager>(engine);
        if (const UIManager* ui = FindInstance<UIManager>(engine)) {
            mark.completeShown = ui->levelCompletePanel && ui->levelCompletePanel->activeSelf();
            mark.failedShown = ui->levelFailedPanel && ui->levelFailedPanel->activeSelf();
        }
        return mark;
    }
    bool operator==(const SceneMark& other) const {
        return objectCount == other.objectCount && componentCount == other.componentCount &&
               lastObject == other.lastObject && lastSlot == other.lastSlot &&
               lastGeneration == other.lastGeneration && level.Get() == other.level.Get() &&
               completeShown == other.completeShown && failedShown == other.failedShown;
    }
};

// Plays the level from its load until the next level's scene has loaded.
Tally PlayLevel(int level) {
    support::AutoplayedGame game(11, false, level);
    Engine& engine = game.engine;
    // Kept records are for tests that read them back; a run writes them out or keeps none.
    engine.log.KeepNone();
    // Reads as absent once the scene it belongs to is gone.
    const Ref<LevelManager> first = FindInstance<LevelManager>(engine);
    Tally tally;
    // The first frames start the scene's components, which is where they reserve their memory.
    for (int frame = 0; frame < 2; ++frame) {
        game.Step();
    }
    while (first && game.runTime() < 300.0) {
        const SceneMark before = SceneMark::Of(engine);
        const long long count = allocations.load();
        game.Step();
        const long long made = allocations.load() - count;
        if (SceneMark::Of(engine) == before) {
            ++tally.steadyFrames;
            tally.steadyAllocations += made;
            if (made > 0 && tally.firstSteadyAllocation.empty()) {
                tally.firstSteadyAllocation = "frame " + std::to_string(engine.time.frameCount) +
                                              " (" + std::to_string(made) + " allocations)";
            }
        } else {
            ++tally.otherFrames;
            tally.otherAllocations += made;
        }
    }
    EXPECT_FALSE(first) << "level " << level << " never ended";
    return tally;
}

TEST(SteadyFrameAllocationTest, WholeAutoplayedLevelsAllocateNothingInASteadyFrame) {
    for (const int level : {1, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Tally tally = PlayLevel(level);
        std::printf(
            "level %d: %lld steady frames, %lld allocations; %lld frames that made, "
            "destroyed, showed or loaded something, %lld allocations\n",
            level, tally.steadyFrames, tally.steadyAllocations, tally.otherFrames,
            tally.otherAllocations);
        EXPECT_GT(tally.steadyFrames, 300);
        EXPECT_EQ(tally.steadyAllocations, 0) << "first at " << tally.firstSteadyAllocation;
    }
}

}  // namespace
}  // namespace sw
