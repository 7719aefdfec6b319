#pragma once

#include <vector>

#include "platform/inplace_function.hpp"
#include "platform/object.hpp"

namespace sw {

// An ordered list of parameterless callbacks, raised synchronously in subscription order.
// A subscriber whose owner has been destroyed is skipped, so a dead component is never called.
class Event {
public:
    void Subscribe(const Object& owner, Action callback) {
        subscribers.push_back({Ref<const Object>(&owner), std::move(callback)});
    }

    // A callback subscribed while the event is raised runs from the next raise on, so a
    // callback that subscribes again cannot keep one raise going for ever.
    void Raise() const {
        // By index and copied out: subscribing may move the list in memory.
        const size_t count = subscribers.size();
        for (size_t i = 0; i < count; ++i) {
            if (subscribers[i].owner) {
                Action callback = subscribers[i].callback;
                callback();
            }
        }
    }

    size_t SubscriberCount() const { return subscribers.size(); }

private:
    struct Subscriber {
        Ref<const Object> owner;
        Action callback;
    };
    std::vector<Subscriber> subscribers;
};

}  // namespace sw
