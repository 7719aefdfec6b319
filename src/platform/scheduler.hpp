#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace sw {

class Component;
class EventLog;

// Delayed calls by method name and stepwise routines, on game time. Both are plain records in
// reserved arrays: scheduling and running them makes no heap allocation in a steady frame.
class Scheduler {
public:
    static constexpr size_t kMaxMethodName = 47;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Invoke(Component& target, std::string_view method, double dueTime);
    void CancelInvoke(const Component& target);
    void CancelInvoke(const Component& target, std::string_view method);
    bool IsInvoking(const Component& target, std::string_view method) const;

    // Runs the routine up to its first wait, then keeps it until it finishes.
    void StartRoutine(Component& owner, Routine routine, double now, int64_t frame);
    void StopRoutines(const Component& owner);
    void StopAll();

    // Fires the calls that are due and resumes the routines whose wait is over, in the order
    // they were scheduled. Work scheduled while running waits for the next frame unless due.
    void Run(double now, int64_t frame);

    size_t PendingCalls() const { return calls.size(); }
    size_t RunningRoutines() const { return routines.size(); }

private:
    struct Call {
        Ref<Component> target;
        double dueTime;
        uint64_t order;
        std::array<char, kMaxMethodName + 1> method;
    };
    struct Running {
        Ref<Component> owner;
        Routine::Handle handle;
        double resumeTime;
        int64_t resumeFrame;
    };

    // Advances one routine to its next wait; false when it has finished.
    static bool Resume(Running& running, double now, int64_t frame);

    std::vector<Call> calls;
    std::vector<Running> routines;
    std::vector<Running> startedWhileRunning;
    uint64_t nextOrder = 0;
    bool running = false;
};

}  // namespace sw
