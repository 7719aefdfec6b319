#include "platform/scheduler.hpp"

#include <algorithm>
#include <cstring>

#include "platform/component.hpp"
#include "platform/game_object.hpp"

namespace sw {

namespace {

std::array<char, Scheduler::kMaxMethodName + 1> StoredName(std::string_view method) {
    std::array<char, Scheduler::kMaxMethodName + 1> name{};
    const size_t length = std::min(method.size(), Scheduler::kMaxMethodName);
    std::memcpy(name.data(), method.data(), length);
    return name;
}

bool SameName(const std::array<char, Scheduler::kMaxMethodName + 1>& stored,
              std::string_view method) {
    return std::string_view(stored.data()) == method.substr(0, Scheduler::kMaxMethodName);
}

bool RoutineMayRun(const Ref<Component>& owner) {
    Component* component = owner.Get();
    return component != nullptr && component->gameObject().activeInHierarchy();
}

}  // namespace

Scheduler::Scheduler() {
    calls.reserve(256);
    routines.reserve(128);
    startedWhileRunning.reserve(32);
}

Scheduler::~Scheduler() {
    StopAll();
}

void Scheduler::Invoke(Component& target, std::string_view method, double dueTime) {
    calls.push_back({Ref<Component>(&target), dueTime, nextOrder++, StoredName(method)});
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

bool Scheduler::Resume(Running& running, double now, int64_t frame) {
    running.handle.resume();
    if (running.handle.done()) {
        return false;
    }
    const auto& promise = running.handle.promise();
    running.resumeTime = promise.waitFrame ? now : now + promise.waitSeconds;
    running.resumeFrame = frame + 1;
    return true;
}

void Scheduler::StartRoutine(Component& owner, Routine routine, double now, int64_t frame) {
    Running started{Ref<Component>(&owner), routine.Release(), now, frame};
    if (!started.handle) {
        return;
    }
    if (!Resume(started, now, frame)) {
        started.handle.destroy();
        return;
    }
    (running ? startedWhileRunning : routines).push_back(started);
}

void Scheduler::StopRoutines(const Component& owner) {
    if (running) {
        // A routine may stop itself: it cannot be destroyed while it executes, so it is only
        // disowned here and dropped by Run when its turn comes.
        for (Running& r : routines) {
            if (r.owner.Get() == &owner) {
                r.owner.Reset();
            }
        }
        for (Running& r : startedWhileRunning) {
            if (r.owner.Get() == &owner) {
                r.owner.Reset();
            }
        }
        return;
    }
    auto stop = [&](std::vector<Running>& list) {
        std::erase_if(list, [&](Running& r) {
            if (r.owner.Get() != &owner) {
                return false;
            }
            r.handle.destroy();
            return true;
        });
    };
    stop(routines);
    stop(startedWhileRunning);
}

void Scheduler::StopAll() {
    for (Running& r : routines) {
        r.handle.destroy();
    }
    for (Running& r : startedWhileRunning) {
        r.handle.destroy();
    }
    routines.clear();
    startedWhileRunning.clear();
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
            target->CallMethod(call.method.data());
        }
    }

    for (size_t i = 0; i < routines.size();) {
        Running& r = routines[i];
        const bool waiting = r.resumeFrame > frame || r.resumeTime > now + 1e-9;
        if (!RoutineMayRun(r.owner)) {
            r.handle.destroy();
            routines.erase(routines.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!waiting && !Resume(r, now, frame)) {
            routines[i].handle.destroy();
            routines.erase(routines.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    routines.insert(routines.end(), startedWhileRunning.begin(), startedWhileRunning.end());
    startedWhileRunning.clear();
    running = false;
}

}  // namespace sw
