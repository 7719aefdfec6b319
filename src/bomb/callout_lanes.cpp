#include "bomb/callout_lanes.hpp"

#include <algorithm>
#include <cmath>

#include "bomb/text_feedback.hpp"
#include "platform/animation_clip.hpp"
#include "platform/game_object.hpp"

namespace sw {

namespace {

// The text's extent in line heights per character and up and down, with room for its rim:
// the widest characters a callout shows ("+", digits) are under three quarters of a line.
constexpr float kWidthPerCharacter = 0.75f;
constexpr float kRim = 0.1f;
constexpr float kHeight = 0.9f;
// The pop-in overshoots its end scale by about a tenth of the way it grows.
constexpr float kOvershootShare = 0.11f;
// Air between two callouts, in the parent's units.
constexpr float kGap = 0.1f;
// Air between a callout and the plate. The callouts rise a unit farther from the camera than
// the plate, so on the screen they stand a little nearer the middle than their place says.
constexpr float kPlateGap = 0.35f;

glm::vec2 Extent(const TextFeedback& feedback, const AnimationClip* clip) {
    const TextMesh& text = *feedback.feedbackText;
    float scale = 1.f;
    if (clip != nullptr) {
        scale = std::max(clip->startScale, clip->endScale) +
                kOvershootShare * std::abs(clip->endScale - clip->startScale);
    }
    const float line = text.fontSize * scale;
    return {line * (kWidthPerCharacter * static_cast<float>(text.text().size()) + kRim),
            line * (kHeight + kRim)};
}

}  // namespace

void CalloutLanes::Place(GameObject& clone, double now, const Area& keepClear) {
    TextFeedback* feedback = clone.GetComponentInChildren<TextFeedback>();
    if (feedback == nullptr || !feedback->feedbackText) {
        return;
    }
    const AnimationClip* clip = feedback->GetComponent<AnimationClip>();
    Transform& t = clone.transform();
    Callout newcomer;
    newcomer.feedback = feedback;
    newcomer.size = Extent(*feedback, clip);
    newcomer.life = clip != nullptr ? clip->duration : 0.f;
    newcomer.speed = clip != nullptr && clip->duration > 0.f ? clip->rise.y / clip->duration : 0.f;
    newcomer.bornAt = now;
    // The clone's own spot, or farther out if the plate needs it, and its mirror image on the
    // plate's other side. The text may sit off its clone's origin: the plate keeps clear of the
    // text's middle.
    const float textOffset = feedback->transform().localPosition.x;
    const float reach = keepClear.half.x + kPlateGap + 0.5f * newcomer.size.x;
    const glm::vec2 first{std::max(t.localPosition.x, keepClear.center.x + reach - textOffset),
                          t.localPosition.y};
    const glm::vec2 spots[] = {first, {2.f * (keepClear.center.x - textOffset) - first.x, first.y}};
    bool placed = false;
    while (!placed) {
        for (const glm::vec2& spot : spots) {
            newcomer.at = spot;
            if (Clear(newcomer, now)) {
                placed = true;
                break;
            }
        }
        if (!placed && !RetireOldest(now)) {
            newcomer.at = first;
            placed = true;
        }
    }
    t.localPosition.x = newcomer.at.x;
    t.localPosition.y = newcomer.at.y;
    // A slot whose callout has gone, or the oldest when all are taken.
    auto slot = std::min_element(live.begin(), live.end(), [](const Callout& a, const Callout& b) {
        return (a.feedback ? a.bornAt : -1e300) < (b.feedback ? b.bornAt : -1e300);
    });
    *slot = newcomer;
}

// Both rise at the same steady speed, so the gap they start with is the gap they keep; the
// check still follows them over the time both live, in case the speeds differ.
bool CalloutLanes::Clear(const Callout& newcomer, double now) const {
    for (const Callout& other : live) {
        const float age = static_cast<float>(now - other.bornAt);
        if (!other.feedback || age >= other.life) {
            continue;
        }
        const glm::vec2 reach = 0.5f * (newcomer.size + other.size) + kGap;
        if (std::abs(newcomer.at.x - other.at.x) >= reach.x) {
            continue;
        }
        const float together = std::min(newcomer.life, other.life - age);
        const float gapNow = newcomer.at.y - (other.at.y + other.speed * age);
        const float gapLater = gapNow + (newcomer.speed - other.speed) * together;
        const bool above = gapNow >= reach.y && gapLater >= reach.y;
        const bool below = gapNow <= -reach.y && gapLater <= -reach.y;
        if (!above && !below) {
            return false;
        }
    }
    return true;
}

bool CalloutLanes::RetireOldest(double now) {
    Callout* oldest = nullptr;
    for (Callout& callout : live) {
        if (callout.feedback && now - callout.bornAt < callout.life &&
            (oldest == nullptr || callout.bornAt < oldest->bornAt)) {
            oldest = &callout;
        }
    }
    if (oldest == nullptr) {
        return false;
    }
    oldest->feedback->OnCompletedAnim();
    oldest->feedback = nullptr;
    return true;
}

}  // namespace sw
