/*
 * Maps the bomb's countdown onto a chain of segments each frame: the index of the spark's segment
 * is worked out first, then each segment is marked burnt or not against it. Pickups and flame
 * touches arrive between updates. A pickup only flashes segments here, while a touch writes the
 * bomb's countdown directly, and the spark follows on the next update.
 */
#include "bomb/orvex_rope.hpp"

#include <algorithm>
#include <cmath>

#include "bomb/bomb.hpp"
#include "bomb/text_feedback.hpp"
#include "platform/engine.hpp"

namespace sw {

namespace {

constexpr float kSparkBehind = 0.1f;

// Whole segments in a span of seconds, kept in int range whatever the value.
int WholeSegments(float seconds, float secondsPerComponent) {
    const float segments = std::floor(seconds / secondsPerComponent);
    return static_cast<int>(std::clamp(segments, -1e6f, 1e6f));
}

}  // namespace

void OrvexRope::Start() {
    // Written as a negated test so that NaN is replaced too; the value is a divisor later.
    if (!(secondsPerComponent > 0.f)) {
        engine().log.Log("OrvexRope: secondsPerComponent must be above 0; using 1");
        secondsPerComponent = 1.f;
    }
    std::vector<RopeComponent*> found;
    gameObject().GetComponentsInChildren(found);
    for (RopeComponent* segment : found) {
        components.emplace_back(segment);
    }
    windowStartTime = Now();
}

void OrvexRope::Update() {
    if (!bomb || components.empty()) {
        return;
    }
    UpdateSpark();
    UpdateComponents();
    if (currentWindowExtraRopeCount > 0 && Now() - windowStartTime > collectionWindow) {
        currentWindowExtraRopeCount = 0;
    }
}

// With 1 second a segment and 10 segments, 7.4 seconds left puts the spark on index 7 and leaves 8
// and 9 burnt. More time than the chain can show stays on the last index.
void OrvexRope::UpdateSpark() {
    const int last = static_cast<int>(components.size()) - 1;
    componentTargetIndex =
        std::clamp(WholeSegments(bomb->remainingTime, secondsPerComponent), 0, last);
    sparkTargetComponent = components[static_cast<size_t>(componentTargetIndex)];
    if (sparkTargetComponent) {
        const Transform& spark = sparkTargetComponent->transform();
        sparkTargetPos = spark.position() - kSparkBehind * spark.forward();
    }
}

void OrvexRope::UpdateComponents() {
    for (size_t i = 0; i < components.size(); ++i) {
        if (RopeComponent* component = components[i].Get()) {
            component->ToggleBurnState(static_cast<int>(i) > componentTargetIndex);
        }
    }
}

// The window runs from its first pickup and later ones don't extend it; their segments add up
// until Update clears the count.
void OrvexRope::Collect(float timeValue) {
    if (currentWindowExtraRopeCount <= 0) {
        windowStartTime = Now();
    }
    currentWindowExtraRopeCount += WholeSegments(timeValue, secondsPerComponent);
    ApplyCurrentWindow();
}

// Stops short of the spark's segment as last updated: 5 collected with the spark at index 4
// flashes 0 to 3.
void OrvexRope::ApplyCurrentWindow() {
    const int count = std::min(
        {currentWindowExtraRopeCount, static_cast<int>(components.size()), componentTargetIndex});
    for (int i = 0; i < count; ++i) {
        if (RopeComponent* segment = components[static_cast<size_t>(i)].Get()) {
            segment->KillTween();
            segment->ChangeColor(false, true);
        }
    }
}

void OrvexRope::SetTargetIndex(int index) {
    if (!bomb) {
        return;
    }
    const double now = engine().time.time;
    if (now - lastTouchAt > kOneBurnSeconds) {
        // Read before the countdown is overwritten below. From 12.3 seconds at 1 second a segment,
        // touching index 9 and then 8 shows -3, then -4.
        burnFrom = bomb->remainingTime;
        burnCallout = nullptr;
    }
    lastTouchAt = now;
    bomb->remainingTime = secondsPerComponent * static_cast<float>(index);
    // A burn shows what it took, as a pickup shows what it gave: one callout for the whole
    // pass, kept up to date as the flame moves along the fuse; a burn that comes to less than
    // a shown second says nothing.
    const float change = std::round(bomb->remainingTime - burnFrom);
    if (bomb->isDefused()) {
        return;
    }
    if (std::abs(change) < 1.f) {
        if (burnCallout) {
            burnCallout->OnCompletedAnim();
            burnCallout = nullptr;
        }
    } else if (burnCallout) {
        burnCallout->SetText(change);
    } else {
        burnCallout = bomb->GiveFeedback(change);
    }
}

float OrvexRope::Now() const {
    return static_cast<float>(engine().time.time);
}

}  // namespace sw
