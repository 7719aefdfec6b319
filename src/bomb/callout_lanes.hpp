#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "platform/object.hpp"

namespace sw {

class GameObject;
class TextFeedback;

// Keeps the bomb's time callouts ("+3", "-12") apart, and off the countdown's plate. Every
// callout rises at one steady speed for one lifetime, so the gap between two of them never
// changes while both live: a newcomer only has to start clear of the others. It takes the first
// of two spots that is clear, one on each side of the plate, each as close to the plate as the
// callout's width allows; when neither is, the oldest callouts end early until one is.
class CalloutLanes {
public:
    static constexpr size_t kMaxLive = 8;

    // A rectangle in the callouts' parent's frame, across and up.
    struct Area {
        glm::vec2 center{0.f};
        glm::vec2 half{0.f};
    };

    // The clone has just been placed under its parent and given its text; moves it beside the
    // area (the countdown's plate), clear of the other callouts.
    void Place(GameObject& clone, double now, const Area& keepClear);

private:
    struct Callout {
        Ref<TextFeedback> feedback;
        glm::vec2 at{0.f};    // the spot in its parent's frame, where it started rising
        glm::vec2 size{0.f};  // its largest extent while it lives
        float speed = 0.f;    // rise per second
        float life = 0.f;
        double bornAt = 0.0;
    };

    bool Clear(const Callout& newcomer, double now) const;
    bool RetireOldest(double now);

    std::array<Callout, kMaxLive> live{};
};

}  // namespace sw
