#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace sw {

class Component;
class EventLog;

// Delayed calls by method name and stepwise routines, on game time. Both are plain records in
// reserved arrays. A delayed call makes no heap allocation in a steady frame; a routine's
// coroutine frame comes from the block pool, which takes memory from the heap when it has no
// free block of that size (the first routines of a kind, or more at once than ever before).
// A routine that throws is stopped, and the exception written to the log.
class Scheduler {
public:
    explicit Scheduler(EventLog& log);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The method is one of the target's Methods(): its name lives as long as the program.
    void Invoke(Component& target, const char* method, void (*call)(Component&), double dueTime);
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
        const char* method;
        void (*call)(Component&);
    };
    struct Running {
        Ref<Component> owner;
        Routine::Handle handle;
        double waitedFrom;  // the game time its current wait began
        double resumeTime;
        int64_t resumeFrame;
    };

    // Runs a routine to its next wait; false once it has finished. It takes the handle, not a
    // record: the step may start routines, which can move the records.
    bool Step(Routine::Handle handle, const Ref<Component>& owner);
    static void BeginWait(Running& running, double now, int64_t frame);
    static bool Ready(const Running& running, double now, int64_t frame);

    EventLog& log;
    std::vector<Call> calls;
    std::vector<Running> routines;
    // Routines in their first step, and those started while Run works: a step may stop them
    // (StopRoutines), so they are listed at once, and they join `routines` when Run ends.
    std::vector<Running> starting;
    uint64_t nextOrder = 0;
    bool running = false;
};

}  // namespace sw
