/*
 * Runs timed changes of transforms and plain floats from a pool of records that callers reach
 * through index and generation handles. Factory methods allocate a record and add it to the
 * running list, setters adjust it, and Update advances it by the frame time. AdvanceTo reads the
 * start value once the delay has passed, applies the eased value, and leaves the ending to
 * Complete, which writes the final value and fires the callback. A sequence takes its children off
 * the running list and drives them itself. Callbacks can grow the pool, so no reference into it
 * may be held across one.
 */
#include "platform/tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/assert.hpp"
#include "platform/transform.hpp"

namespace sw {

namespace {

// Length given to a tween that loops without end, large enough that a sequence holding one does
// not reach its end in play.
constexpr float kForever = std::numeric_limits<float>::max();

// The same angle as `to`, moved by whole turns to lie within half a turn of `from`.
float Nearest(float from, float to) {
    // fmod drops whole turns but keeps the sign, and the branches fold the rest into -180 to 180.
    // From 350 to 10 the change is -340, which becomes 20, so the result is 370 and the turn runs
    // forwards through 360.
    float change = std::fmod(to - from, 360.f);
    if (change > 180.f) {
        change -= 360.f;
    } else if (change < -180.f) {
        change += 360.f;
    }
    return from + change;
}

}  // namespace

// Like the other setters, this looks the record up afresh, so on an empty or stale handle it
// changes nothing and the chain still goes on.
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto* r = owner ? owner->Get(*this) : nullptr) {
        r->ease = ease;
        r->amplitude = overshootOrAmplitude;
        r->period = period;
    }
    return *this;
}

// Set the delay and loops before placing the tween in a sequence: Place works out the slot length
// from what it finds at that moment.
Tween& Tween::SetDelay(float seconds) {
    if (auto* r = owner ? owner->Get(*this) : nullptr) {
        r->delay = std::max(0.f, seconds);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* r = owner ? owner->Get(*this) : nullptr) {
        // Any negative count becomes -1, the mark for endless, and 0 becomes 1.
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(Action callback) {
    if (auto* r = owner ? owner->Get(*this) : nullptr) {
        r->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::Append(Tween tween) {
    if (auto* r = owner ? owner->Get(*this) : nullptr) {
        owner->Place(index, tween, r->sequenceLength);
    }
    return *this;
}

// Starts together with the child placed last, so it lengthens the sequence only if it runs past
// the present end.
Tween& Tween::Join(Tween tween) {
    if (auto* r = owner ? owner->Get(*this) : nullptr) {
        owner->Place(index, tween, r->lastPlacedAt);
    }
    return *this;
}

Tween& Tween::Insert(float atSeconds, Tween tween) {
    if (owner != nullptr && owner->Get(*this) != nullptr) {
        owner->Place(index, tween, std::max(0.f, atSeconds));
    }
    return *this;
}

// After 2 s of tweens, an interval of 1 s leaves lastPlacedAt at 2 and the length at 3, so a
// following Append starts at 3 s.
Tween& Tween::AppendInterval(float seconds) {
    if (auto* r = owner ? owner->Get(*this) : nullptr) {
        // A Join after an interval starts where the interval starts.
        r->lastPlacedAt = r->sequenceLength;
        r->sequenceLength += std::max(0.f, seconds);
        r->duration = r->sequenceLength;
    }
    return *this;
}

Tween& Tween::AppendCallback(Action callback) {
    if (auto* r = owner ? owner->Get(*this) : nullptr) {
        // Read before Allocate, which may grow the pool and leave r dangling. The new record is
        // reached by index for the same reason.
        const float at = r->sequenceLength;
        const uint32_t child = owner->Allocate(Tweens::Kind::Callback, *r->target.Get(), 0.f);
        owner->records[child].onComplete = std::move(callback);
        owner->Place(index, owner->Handle(child), at);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (owner == nullptr || owner->Get(*this) == nullptr) {
        return;
    }
    // Complete marks the tween finished itself, so the lookup below then finds nothing. That
    // lookup must be a fresh one, since a callback may have moved the pool.
    if (complete) {
        owner->Complete(index);
    }
    // Records are reused only once Update has dropped them from its list.
    if (auto* r = owner->Get(*this)) {
        r->finished = true;
    }
}

bool Tween::IsActive() const {
    return owner != nullptr && owner->Get(*this) != nullptr;
}

bool Tween::IsPlaying() const {
    return IsActive();
}

// Length of a single pass, without delay or loops; for a sequence, the length placed so far. A
// stale handle gives 0.
float Tween::Duration() const {
    const auto* r = owner ? owner->Get(*this) : nullptr;
    return r == nullptr ? 0.f : r->duration;
}

Tweens::Tweens(ObjectRegistry& registry) : registry(registry) {
    records.reserve(1024);
    freeRecords.reserve(1024);
    running.reserve(1024);
}

Tweens::Record* Tweens::Get(const Tween& handle) {
    if (handle.index >= records.size()) {
        return nullptr;
    }
    Record& r = records[handle.index];
    // A finished tween counts as gone even before its record is recycled. Afterwards the
    // generation differs, so an old handle cannot reach the record's next user.
    return r.inUse && !r.finished && r.generation == handle.generation ? &r : nullptr;
}

const Tweens::Record* Tweens::Get(const Tween& handle) const {
    return const_cast<Tweens*>(this)->Get(handle);
}

uint32_t Tweens::Allocate(Kind kind, const Object& target, float duration) {
    uint32_t index;
    if (!freeRecords.empty()) {
        // Release left this record at its defaults apart from the generation, so it needs no
        // clearing here.
        index = freeRecords.back();
        freeRecords.pop_back();
    } else {
        index = static_cast<uint32_t>(records.size());
        records.emplace_back();
    }
    Record& r = records[index];
    r.inUse = true;
    r.kind = kind;
    r.target = Ref<Object>(const_cast<Object*>(&target));
    r.duration = std::max(0.f, duration);
    running.push_back(index);
    return index;
}

Tween Tweens::Move(Transform& target, const glm::vec3& to, float duration) {
    const uint32_t index = Allocate(Kind::Position, target, duration);
    records[index].to = glm::vec4(to, 0.f);
    return Handle(index);
}

Tween Tweens::LocalMove(Transform& target, const glm::vec3& to, float duration) {
    const uint32_t index = Allocate(Kind::LocalPosition, target, duration);
    records[index].to = glm::vec4(to, 0.f);
    return Handle(index);
}

Tween Tweens::Rotate(Transform& target, const glm::vec3& toEuler, float duration, RotateMode mode) {
    const uint32_t index = Allocate(Kind::Rotation, target, duration);
    records[index].to = glm::vec4(toEuler, 0.f);
    records[index].rotateMode = mode;
    return Handle(index);
}

Tween Tweens::LocalRotate(Transform& target, const glm::vec3& toEuler, float duration,
                          RotateMode mode) {
    const uint32_t index = Allocate(Kind::LocalRotation, target, duration);
    records[index].to = glm::vec4(toEuler, 0.f);
    records[index].rotateMode = mode;
    return Handle(index);
}

Tween Tweens::Scale(Transform& target, const glm::vec3& to, float duration) {
    const uint32_t index = Allocate(Kind::LocalScale, target, duration);
    records[index].to = glm::vec4(to, 0.f);
    return Handle(index);
}

// The record keeps a bare pointer to the value, and only the check on the owner stops writes to
// it. The value must therefore live at least as long as the owner passed in.
Tween Tweens::To(const Object& owner, float& value, float to, float duration) {
    const uint32_t index = Allocate(Kind::Floats, owner, duration);
    Record& r = records[index];
    r.values = &value;
    r.channelCount = 1;
    r.channelMask = 0x1;
    r.to = glm::vec4(to, 0.f, 0.f, 0.f);
    return Handle(index);
}

Tween Tweens::Color(const Object& owner, glm::vec4& color, const glm::vec4& to, float duration) {
    const uint32_t index = Allocate(Kind::Floats, owner, duration);
    Record& r = records[index];
    r.values = &color.x;
    r.channelCount = 4;
    r.channelMask = 0xF;
    r.to = to;
    return Handle(index);
}

Tween Tweens::Fade(const Object& owner, glm::vec4& color, float toAlpha, float duration) {
    const uint32_t index = Allocate(Kind::Floats, owner, duration);
    Record& r = records[index];
    r.values = &color.x;
    r.channelCount = 4;
    // Bit 3 alone: all four channels are read at the start, but Apply writes only index 3, the
    // alpha, and leaves the zeros in `to` unused.
    r.channelMask = 0x8;
    r.to = glm::vec4(0.f, 0.f, 0.f, toAlpha);
    return Handle(index);
}

// Starts with no length and grows with each placement. Left empty and without a delay, it
// completes the first time it is advanced and still fires its callback.
Tween Tweens::Sequence() {
    // It lives until it ends or is killed.
    if (!sequenceOwner) {
        sequenceOwner.emplace(registry);
    }
    return Handle(Allocate(Kind::Sequence, *sequenceOwner, 0.f));
}

void Tweens::Place(uint32_t sequence, const Tween& tween, float at) {
    SW_ASSERT(records[sequence].kind == Kind::Sequence);
    // By handle: a stale one must not take the tween that has since reused its record.
    const uint32_t child = tween.index;
    // A record has a single sibling link, so a tween can sit in one sequence only; placing it a
    // second time would break the first list.
    if (tween.owner != this || Get(tween) == nullptr || records[child].parent != kNone ||
        child == sequence) {
        return;
    }
    // Off the running list, or Update would advance the child as well as the sequence.
    std::erase(running, child);
    Record& c = records[child];
    c.parent = sequence;
    c.startInParent = at;
    c.elapsed = 0.f;
    Record& s = records[sequence];
    if (s.lastChild == kNone) {
        s.firstChild = child;
    } else {
        records[s.lastChild].nextSibling = child;
    }
    s.lastChild = child;
    s.lastPlacedAt = at;
    // An insertion inside the present length does not extend it: with a length of 3, a 1 s tween
    // placed at 1 leaves 3, and the next Append still starts at 3.
    s.sequenceLength = std::max(s.sequenceLength, at + TotalLength(records[child]));
    s.duration = s.sequenceLength;
}

float Tweens::TotalLength(const Record& r) const {
    if (r.loops < 0) {
        return kForever;
    }
    return r.delay + r.duration * static_cast<float>(r.loops);
}

// The transform kinds are only ever made for a transform.
Transform* Tweens::TransformTarget(const Record& r) {
    const bool ofTransform =
        r.kind != Kind::Floats && r.kind != Kind::Sequence && r.kind != Kind::Callback;
    return ofTransform ? static_cast<Transform*>(r.target.Get()) : nullptr;
}

// Runs once per tween, guarded by `started`. The callers check first that the target is alive, as
// the transform is used here without a null check.
void Tweens::ReadStart(Record& r) {
    Transform* transform = TransformTarget(r);
    switch (r.kind) {
        case Kind::Floats:
            for (int i = 0; i < r.channelCount; ++i) {
                r.from[i] = r.values[i];
            }
            break;
        case Kind::Position:
            r.from = glm::vec4(transform->position(), 0.f);
            break;
        case Kind::LocalPosition:
            r.from = glm::vec4(transform->localPosition, 0.f);
            break;
        case Kind::Rotation:
        case Kind::LocalRotation: {
            const glm::vec3 euler =
                r.kind == Kind::Rotation ? transform->eulerAngles() : transform->localEulerAngles();
            r.from = glm::vec4(euler, 0.f);
            // Only now is the start angle known, so the end angles are rewritten here, axis by
            // axis.
            if (r.rotateMode == RotateMode::Fast) {
                for (int i = 0; i < 3; ++i) {
                    r.to[i] = Nearest(r.from[i], r.to[i]);
                }
            }
            break;
        }
        case Kind::LocalScale:
            r.from = glm::vec4(transform->localScale, 0.f);
            break;
        case Kind::Sequence:
        case Kind::Callback:
            break;
    }
}

void Tweens::Apply(Record& r, float fraction) {
    // The fraction is not clamped, so an easing value above 1 carries the result beyond `to`.
    const glm::vec4 value = r.from + (r.to - r.from) * fraction;
    Transform* transform = TransformTarget(r);
    switch (r.kind) {
        case Kind::Floats:
            for (int i = 0; i < r.channelCount; ++i) {
                if ((r.channelMask >> i) & 1) {
                    r.values[i] = value[i];
                }
            }
            break;
        case Kind::Position:
            transform->SetPosition(glm::vec3(value));
            break;
        case Kind::LocalPosition:
            transform->localPosition = glm::vec3(value);
            break;
        case Kind::Rotation:
            transform->SetRotation(QuatFromEuler(glm::vec3(value)));
            break;
        case Kind::LocalRotation:
            transform->localRotation = QuatFromEuler(glm::vec3(value));
            break;
        case Kind::LocalScale:
            transform->localScale = glm::vec3(value);
            break;
        case Kind::Sequence:
        case Kind::Callback:
            break;
    }
}

// t is absolute, not a step. A child therefore needs no clock of its own: the sequence derives its
// time from where it was placed.
bool Tweens::AdvanceTo(uint32_t index, float t) {
    {
        Record& r = records[index];
        if (r.finished) {
            return false;
        }
        if (!r.target) {
            // The target is gone: the tween ends quietly, as if killed.
            r.finished = true;
            return false;
        }
        if (t < r.delay) {
            return true;
        }
        if (!r.started) {
            r.started = true;
            ReadStart(r);
        }
        const float local = t - r.delay;
        if (r.kind == Kind::Sequence) {
            for (uint32_t child = r.firstChild; child != kNone;
                 child = records[child].nextSibling) {
                // A long frame skips no child: one whose whole slot has passed gets a time beyond
                // its end and completes at once. Callbacks due in the same frame fire in placement
                // order, not by start time.
                const float childTime = local - records[child].startInParent;
                if (childTime >= 0.f) {
                    AdvanceTo(child, childTime);
                }
            }
        }
        Record& again = records[index];  // children's callbacks may have grown the pool
        const bool forever = again.loops < 0;
        const float total = again.duration * static_cast<float>(std::max(1, again.loops));
        // The exact end belongs to Complete. Handled here, a 2 s tween at 2 s would count as cycle
        // 1 with 0 s within it and jump back to its start.
        if (forever || local < total) {
            if (again.kind != Kind::Sequence && again.duration > 0.f) {
                // With a duration of 2 and a local time of 3.5, cycle is 1 and within is 1.5; a
                // Yoyo tween is then on its way back and takes the curve at 0.5.
                const float cycle = std::floor(local / again.duration);
                const float within = local - cycle * again.duration;
                const bool backwards =
                    again.loopType == LoopType::Yoyo && static_cast<int64_t>(cycle) % 2 == 1;
                // The way back retraces the way out: the same curve, played backwards in time.
                Apply(again, EaseValue(again.ease, backwards ? again.duration - within : within,
                                       again.duration, again.amplitude, again.period));
            }
            return true;
        }
    }
    Complete(index);
    records[index].finished = true;
    return false;
}

// A sequence completes its children first, in placement order, then fires its own callback.
// Children already finished return early, so their callbacks do not fire twice.
void Tweens::Complete(uint32_t index) {
    Record& r = records[index];
    if (r.finished) {
        return;
    }
    if (r.kind == Kind::Sequence) {
        for (uint32_t child = r.firstChild; child != kNone; child = records[child].nextSibling) {
            Complete(child);
            records[child].finished = true;
        }
    } else if (r.target && r.kind != Kind::Callback) {
        if (!r.started) {
            r.started = true;
            ReadStart(r);
        }
        // Two Yoyo loops go out and back, so they end on `from`; three end on `to`. An endless
        // tween completed by Kill also takes `to`.
        const bool endsAtStart = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
        Apply(r, endsAtStart ? 0.f : 1.f);
    }
    records[index].finished = true;
    // Copied out: the callback may start tweens, which can move the pool.
    Action callback = records[index].onComplete;
    if (callback) {
        callback();
    }
}

void Tweens::Release(uint32_t index) {
    for (uint32_t child = records[index].firstChild; child != kNone;) {
        // Read before the child is released, since that resets its sibling link.
        const uint32_t next = records[child].nextSibling;
        Release(child);
        child = next;
    }
    // The step in generation is what turns every handle to the old tween stale.
    const uint32_t generation = records[index].generation + 1;
    records[index] = Record{};
    records[index].generation = generation;
    freeRecords.push_back(index);
}

int Tweens::Kill(const Object& target, bool complete) {
    int killed = 0;
    // Walked by index because a completion callback may start tweens and so reallocate the list.
    for (size_t i = 0; i < running.size(); ++i) {
        const uint32_t index = running[i];
        Record& r = records[index];
        if (r.inUse && !r.finished && r.target.Get() == &target) {
            Handle(index).Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void Tweens::KillAll(bool complete) {
    for (size_t i = 0; i < running.size(); ++i) {
        Handle(running[i]).Kill(complete);
    }
}

// A sequence counts as one, as its children are not on this list. Tweens that have ended stay
// listed until Update, hence the filter.
int Tweens::ActiveCount() const {
    return static_cast<int>(std::count_if(running.begin(), running.end(), [&](uint32_t index) {
        return records[index].inUse && !records[index].finished;
    }));
}

void Tweens::Update(float deltaTime) {
    // Tweens made during this update start moving on the next one.
    const size_t count = running.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = running[i];
        Record& r = records[index];
        if (!r.inUse || r.finished) {
            continue;
        }
        r.elapsed += deltaTime;
        AdvanceTo(index, r.elapsed);
    }
    // Records are recycled only after the loop, so an index on the list cannot pass to a new tween
    // halfway through an update.
    std::erase_if(running, [&](uint32_t index) {
        if (records[index].finished) {
            Release(index);
            return true;
        }
        return false;
    });
}

}  // namespace sw
