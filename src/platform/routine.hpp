#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

#include "platform/block_pool.hpp"

namespace sw {

// A stepwise routine: a coroutine that waits between its steps on game time.
//
//     Routine Blink() {
//         co_await WaitForSeconds(0.5f);
//         ...
//         co_await NextFrame();
//     }
//
// Started with Component::StartRoutine; it runs at once up to its first wait.
class Routine {
public:
    struct promise_type {
        float waitSeconds = 0.f;
        bool waitFrame = false;
        // What ended the routine early; the scheduler logs it.
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from the block pool: starting a routine in a frame allocates nothing.
        static void* operator new(std::size_t size) { return block_pool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            block_pool::Free(frame, size);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // Hands the coroutine over to the scheduler, which destroys it when done.
    Handle Release() { return std::exchange(handle, nullptr); }

private:
    explicit Routine(Handle h) : handle(h) {}
    void Destroy() {
        if (handle) {
            handle.destroy();
            handle = nullptr;
        }
    }
    Handle handle;
};

// Waits this many seconds of game time (frozen while the time scale is 0).
struct WaitForSeconds {
    // Spelled out: older compilers cannot build an aggregate from parentheses.
    explicit WaitForSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitSeconds = seconds;
        h.promise().waitFrame = false;
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitSeconds = 0.f;
        h.promise().waitFrame = true;
    }
    void await_resume() const noexcept {}
};

}  // namespace sw
