/*
 * Connects a component to its engine: enabling goes to the engine's hooks, while delayed calls and
 * routines go to its scheduler with this component as their owner. Calls by name share one lookup
 * in the class's Methods() table. Nearly everything here reaches the engine through the owning
 * object, so the component must be attached first.
 */
#include "platform/component.hpp"

#include <string>

#include "platform/engine.hpp"
#include "platform/game_object.hpp"

namespace sw {

// The owner and the lifecycle flags keep their defaults, so a copy starts unattached and not yet
// awoken, whatever state the source was in.
Component::Component(const Component& other) : Object(other), enabledSelf(other.enabledSelf) {}

void Component::SetEnabled(bool value) {
    if (enabledSelf == value) {
        return;
    }
    enabledSelf = value;
    // The new value is already stored; the engine hears of it only for an awoken component on an
    // active object. Testing awoken first keeps a fresh copy, whose owner is null, from reaching
    // the owner.
    if (!IsAlive() || !awoken || !owner->activeInHierarchy()) {
        return;
    }
    if (value) {
        engine().EnableComponent(*this);
    } else {
        engine().DisableComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return IsAlive() && enabledSelf && owner->activeInHierarchy() && !owner->isTemplate();
}

const Component::Method* Component::FindMethod(std::string_view method) const {
    for (const Method& entry : Methods()) {
        if (method == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

void Component::ReportUnknownMethod(std::string_view method) const {
    engine().log.Log("Trying to call method " + owner->name + "." + std::string(method) +
                     " that does not exist");
}

bool Component::CallMethod(std::string_view method) {
    if (const Method* entry = FindMethod(method)) {
        entry->call(*this);
        return true;
    }
    ReportUnknownMethod(method);
    return false;
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    const Method* entry = FindMethod(method);
    if (entry == nullptr) {
        ReportUnknownMethod(method);
#ifndef NDEBUG
        AssertFailed("Invoke names one of the component's Methods()", __FILE__, __LINE__);
#endif
        return;
    }
    // The name is resolved now and the table's own string is passed on, so the caller's text need
    // not outlive this call. The delay becomes an absolute game time.
    engine().scheduler.Invoke(*this, entry->name, entry->call, engine().time.time + delaySeconds);
}

void Component::CancelInvoke() {
    engine().scheduler.CancelInvoke(*this);
}

void Component::CancelInvoke(std::string_view method) {
    engine().scheduler.CancelInvoke(*this, method);
}

bool Component::IsInvoking(std::string_view method) const {
    return engine().scheduler.IsInvoking(*this, method);
}

void Component::StartRoutine(Routine routine) {
    engine().scheduler.StartRoutine(*this, std::move(routine), engine().time.time,
                                    engine().time.frameCount);
}

void Component::StopAllRoutines() {
    engine().scheduler.StopRoutines(*this);
}

}  // namespace sw
