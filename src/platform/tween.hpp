#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/ease.hpp"
#include "platform/inplace_function.hpp"
#include "platform/object.hpp"

namespace sw {

class Transform;
class Tweens;

enum class LoopType { Restart, Yoyo };

// How a rotation tween goes from its start angles to its end angles.
enum class RotateMode {
    Fast,           // each Euler angle the shortest way round
    FastBeyond360,  // the Euler angles as given, so 0 -> 720 turns twice
};

// A handle to a running tween or sequence. Cheap to copy; reads as inactive once the tween
// has finished or been killed. Setters return the handle so calls chain:
//     tweens.LocalMove(t, {0, 1, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { ... });
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.f);
    Tween& SetDelay(float seconds);
    // -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(Action callback);

    // Sequences: place tweens on the sequence's own timeline. A placed tween is driven by the
    // sequence from then on; its delay counts inside its slot.
    Tween& Append(Tween tween);
    Tween& Join(Tween tween);
    Tween& Insert(float atSeconds, Tween tween);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(Action callback);

    // Without complete the tween stops where it is and fires no callback; with complete it
    // jumps to its end value and fires its callback.
    void Kill(bool complete = false);
    bool IsActive() const;
    bool IsPlaying() const;
    float Duration() const;

private:
    friend class Tweens;
    Tween(Tweens* owner, uint32_t index, uint32_t generation)
        : owner(owner), index(index), generation(generation) {}

    Tweens* owner = nullptr;
    uint32_t index = 0;
    uint32_t generation = 0;
};

// All tweens of the engine, in a pool of plain records: starting, running and ending a tween
// makes no heap allocation once the pool has grown to the scene's needs.
// A tween reads its start value when it actually starts, after its delay, so a later tween on
// the same property starts from wherever an earlier one left it.
class Tweens {
public:
    // Sequences are owned by an object of this registry: the engine's.
    explicit Tweens(ObjectRegistry& registry);

    Tween Move(Transform& target, const glm::vec3& to, float duration);
    Tween LocalMove(Transform& target, const glm::vec3& to, float duration);
    Tween Rotate(Transform& target, const glm::vec3& toEuler, float duration,
                 RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform& target, const glm::vec3& toEuler, float duration,
                      RotateMode mode = RotateMode::Fast);
    Tween Scale(Transform& target, const glm::vec3& to, float duration);
    Tween Scale(Transform& target, float to, float duration) {
        return Scale(target, glm::vec3(to), duration);
    }
    // Values reached through a field of a component or object: a float (a speed, a field of
    // view, an animator's playback speed), a colour, or only a colour's alpha.
    Tween To(const Object& owner, float& value, float to, float duration);
    Tween Color(const Object& owner, glm::vec4& color, const glm::vec4& to, float duration);
    Tween Fade(const Object& owner, glm::vec4& color, float toAlpha, float duration);
    Tween Sequence();

    // Kills every tween on this target (a transform, or the owner passed to To/Color/Fade).
    int Kill(const Object& target, bool complete = false);
    void KillAll(bool complete = false);
    int ActiveCount() const;

    void Update(float deltaTime);

private:
    friend class Tween;
    static constexpr uint32_t kNone = UINT32_MAX;

    ObjectRegistry& registry;
    // A sequence has no target of its own; this stands in, made with the first sequence.
    std::optional<Object> sequenceOwner;

    enum class Kind : uint8_t {
        Floats,
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        LocalScale,
        Sequence,
        Callback,
    };

    struct Record {
        uint32_t generation = 0;
        bool inUse = false;
        bool started = false;
        bool finished = false;
        Kind kind = Kind::Floats;
        RotateMode rotateMode = RotateMode::Fast;
        LoopType loopType = LoopType::Restart;
        Ease ease = kDefaultEase;
        uint8_t channelMask = 0xF;  // which of the four floats a Floats tween writes
        uint8_t channelCount = 1;
        Ref<Object> target;
        float* values = nullptr;
        glm::vec4 from{0.f};
        glm::vec4 to{0.f};
        float duration = 0.f;
        float delay = 0.f;
        float elapsed = 0.f;
        float amplitude = kDefaultOvershoot;
        float period = 0.f;
        int loops = 1;
        Action onComplete;
        // Sequence bookkeeping: children form a list in the order they were placed.
        uint32_t parent = kNone;
        uint32_t firstChild = kNone;
        uint32_t lastChild = kNone;
        uint32_t nextSibling = kNone;
        float startInParent = 0.f;
        float sequenceLength = 0.f;
        float lastPlacedAt = 0.f;
    };

    uint32_t Allocate(Kind kind, const Object& target, float duration);
    Record* Get(const Tween& handle);
    const Record* Get(const Tween& handle) const;
    Tween Handle(uint32_t index) { return Tween(this, index, records[index].generation); }
    float TotalLength(const Record& record) const;
    void Place(uint32_t sequence, const Tween& tween, float at);
    static Transform* TransformTarget(const Record& record);
    void ReadStart(Record& record);
    void Apply(Record& record, float fraction);
    // Moves a tween to local time t on its own timeline; false once it has finished.
    bool AdvanceTo(uint32_t index, float t);
    void Complete(uint32_t index);
    void Release(uint32_t index);

    std::vector<Record> records;
    std::vector<uint32_t> freeRecords;
    std::vector<uint32_t> running;  // top-level tweens in the order they were made
};

}  // namespace sw
