#include "platform/scheduler.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/component.hpp"
#include "platform/event_log.hpp"
#include "platform/game_object.hpp"

namespace sw {

namespace {

bool SameName(const char* stored, std::string_view method) {
    return std::string_view(stored) == method;
}

// Builds without exceptions (the browser's) never get here: nothing can throw.
std::string ExceptionText(const std::exception_ptr& error) {
#if defined(__cpp_exceptions)
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "an exception of unknown type";
    }
#else
    static_cast<void>(error);
    return "an exception";
#endif
}

bool RoutineMayRun(const Ref<Component>& owner) {
    Component* component = owner.Get();
    return component != nullptr && component->gameObject().activeInHierarchy();
}

}  // namespace

Scheduler::Scheduler(EventLog& log) : log(log) {
    calls.reserve(256);
    routines.reserve(128);
    starting.reserve(32);
}

Scheduler::~Scheduler() {
    StopAll();
}

void Scheduler::Invoke(Component& target, const char* method, void (*call)(Component&),
                       double dueTime) {
    calls.push_back({Ref<Component>(&target), dueTime, nextOrder++, method, call});
}

void Scheduler::CancelInvoke(const Component& target) {
    std::erase_if(calls, [&](const Call& call) { return call.target.Get() == &target; });
}

void Scheduler::CancelInvoke(const Component& target, std::string_view method) {
    std::erase_if(calls, [&](const Call& call) {
        return call.target.Get() == &target && SameName(call.method, method);
    });
}

bool Scheduler::IsInvoking(const Component& target, std::string_view method) const {
    return std::any_of(calls.begin(), calls.end(), [&](const Call& call) {
        return call.target.Get() == &target && SameName(call.method, method);
    });
}

bool Scheduler::Step(Routine::Handle handle, const Ref<Component>& owner) {
    handle.resume();
    if (!handle.done()) {
        return true;
    }
    if (const std::exception_ptr error = handle.promise().error) {
        const Component* component = owner.Get();
        log.Log("A routine of " +
                (component != nullptr ? component->gameObject().name
                                      : std::string("a destroyed object")) +
                " stopped on an exception: " + ExceptionText(error));
    }
    return false;
}

void Scheduler::BeginWait(Running& running, double now, int64_t frame) {
    const auto& promise = running.handle.promise();
    running.waitedFrom = now;
    running.resumeTime = promise.waitFrame ? now : now + promise.waitSeconds;
    running.resumeFrame = frame + 1;
}

bool Scheduler::Ready(const Running& running, double now, int64_t frame) {
    // Every wait needs the game clock to move, so a time scale of 0 holds a one-frame wait too.
    return frame >= running.resumeFrame && now > running.waitedFrom &&
           now + 1e-9 >= running.resumeTime;
}

void Scheduler::StartRoutine(Component& owner, Routine routine, double now, int64_t frame) {
    const Routine::Handle handle = routine.Release();
    if (!handle) {
        return;
    }
    const size_t slot = starting.size();
    starting.push_back({Ref<Component>(&owner), handle, now, now, frame});
    const bool waits = Step(handle, starting[slot].owner);
    // Routines started by this step sit after `slot`, so the index still holds.
    if (waits && starting[slot].owner) {
        BeginWait(starting[slot], now, frame);
    } else {
        handle.destroy();
        starting.erase(starting.begin() + static_cast<std::ptrdiff_t>(slot));
    }
    // Outside Run, the outermost start hands its routines over; Run does it for its own.
    if (!running && slot == 0) {
        routines.insert(routines.end(), starting.begin(), starting.end());
        starting.clear();
    }
}

void Scheduler::StopRoutines(const Component& owner) {
    // A routine that is executing (a first step, or any routine while Run resumes them) cannot
    // be destroyed under itself: it is only disowned here and dropped once its step returns.
    auto disown = [&](std::vector<Running>& list) {
        for (Running& r : list) {
            if (r.owner.Get() == &owner) {
                r.owner.Reset();
            }
        }
    };
    disown(starting);
    if (running) {
        disown(routines);
        return;
    }
    std::erase_if(routines, [&](Running& r) {
        if (r.owner.Get() != &owner) {
            return false;
        }
        r.handle.destroy();
        return true;
    });
}

void Scheduler::StopAll() {
    for (Running& r : routines) {
        r.handle.destroy();
    }
    for (Running& r : starting) {
        r.handle.destroy();
    }
    routines.clear();
    starting.clear();
    calls.clear();
}

void Scheduler::Run(double now, int64_t frame) {
    running = true;
    // Calls: fire every due call in (due time, order) sequence. A call scheduled by a call that
    // is already due also fires this frame, as a zero delay would on the engine's own clock.
    for (;;) {
        auto due = calls.end();
        for (auto it = calls.begin(); it != calls.end(); ++it) {
            if (it->dueTime <= now + 1e-9 &&
                (due == calls.end() || it->dueTime < due->dueTime ||
                 (it->dueTime == due->dueTime && it->order < due->order))) {
                due = it;
            }
        }
        if (due == calls.end()) {
            break;
        }
        Call call = *due;
        calls.erase(due);
        if (Component* target = call.target.Get()) {
            call.call(*target);
        }
    }

    for (size_t i = 0; i < routines.size();) {
        const Routine::Handle handle = routines[i].handle;
        bool stays = RoutineMayRun(routines[i].owner);
        if (stays && Ready(routines[i], now, frame)) {
            // The step may have stopped its own routine.
            stays = Step(handle, routines[i].owner) && routines[i].owner;
            if (stays) {
                BeginWait(routines[i], now, frame);
            }
        }
        if (!stays) {
            handle.destroy();
            routines.erase(routines.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    routines.insert(routines.end(), starting.begin(), starting.end());
    starting.clear();
    running = false;
}

}  // namespace sw
