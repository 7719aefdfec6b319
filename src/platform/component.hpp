#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/object.hpp"

namespace sw {

class Collider;
class Engine;
class GameObject;
class Routine;
class Transform;

// The identity of a component class: lookups compare these instead of searching with RTTI.
using ComponentTypeId = const void*;
namespace detail {
template <typename T>
inline constexpr char kComponentTypeTag = 0;
}  // namespace detail
template <typename T>
constexpr ComponentTypeId TypeIdOf() {
    return &detail::kComponentTypeTag<T>;
}

// The per-frame hooks, as bits: the engine calls a hook only on classes that override it.
enum FrameHook : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };

// Behaviour attached to a game object. The engine calls the hooks below; a component overrides
// the ones it needs. Copying (for template clones) goes through Clone(), which ComponentOf writes.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    bool attached() const { return owner != nullptr; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabledSelf; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Lifecycle, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Methods that can be called by name: delayed calls, and button or animation events of the
    // scene data. A component lists them with SW_METHOD in an override of Methods().
    struct Method {
        const char* name;
        void (*call)(Component&);
    };
    virtual std::span<const Method> Methods() const { return {}; }
    // False (and one log line) when this component has no method of that name.
    bool CallMethod(std::string_view method);

    // The name must be one of Methods(): an unknown one stops a debug build; a release build
    // logs it at once and schedules nothing.
    void Invoke(std::string_view method, float delaySeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Runs the routine at once up to its first wait; it then resumes on game time, and stops
    // when this component is destroyed or its object deactivated.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    template <typename T>
    T* GetComponent() const;

    virtual std::unique_ptr<Component> Clone() const = 0;
    // Which of the per-frame hooks this class overrides (FrameHook bits).
    virtual uint8_t FrameHooks() const { return 0; }

    // Whether this component is of the class with that id or of a class derived from it. Every
    // class that lookups name declares itself through ComponentKind (ComponentOf does it).
    using ComponentType = Component;
    virtual bool IsComponentType(ComponentTypeId id) const { return id == TypeIdOf<Component>(); }
    template <typename T>
    bool Is() const {
        static_assert(std::is_same_v<typename T::ComponentType, T>,
                      "a component class that is looked up must derive from ComponentKind<itself>");
        return IsComponentType(TypeIdOf<T>());
    }

    // Among the components that start in the same pass, lower orders start first; a component
    // that looks at its children's choices when it starts gives itself a higher order.
    virtual int StartOrder() const { return 0; }

private:
    friend class Engine;
    friend class GameObject;

    const Method* FindMethod(std::string_view method) const;
    void ReportUnknownMethod(std::string_view method) const;

    GameObject* owner = nullptr;
    bool enabledSelf = true;
    bool awoken = false;
    bool started = false;
    bool enabledState = false;  // whether OnEnable ran without a matching OnDisable
    bool queuedForStart = false;
    // FrameHooks() once started, beside the flags a hook pass reads: the pass skips a
    // component without its hook before it reaches for the class's table of methods.
    uint8_t startedHooks = 0;
};

// Gives a component class its type id; abstract bases that lookups name derive from it directly.
template <typename Self, typename Base = Component>
class ComponentKind : public Base {
public:
    using Base::Base;
    using ComponentType = Self;
    bool IsComponentType(ComponentTypeId id) const override {
        return id == TypeIdOf<Self>() || Base::IsComponentType(id);
    }
};

// Writes Clone() for a component class: a member-wise copy, with Ref fields that point into the
// cloned tree re-pointed at the clone by the engine.
template <typename Derived, typename Base = Component>
class ComponentOf : public ComponentKind<Derived, Base> {
public:
    using ComponentKind<Derived, Base>::ComponentKind;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    uint8_t FrameHooks() const override {
        // A hook that no class down to Derived overrides is still Component's own.
        using Hook = void (Component::*)();
        constexpr uint8_t hooks =
            (std::is_same_v<decltype(&Derived::FixedUpdate), Hook> ? 0 : kFixedUpdateHook) |
            (std::is_same_v<decltype(&Derived::Update), Hook> ? 0 : kUpdateHook) |
            (std::is_same_v<decltype(&Derived::LateUpdate), Hook> ? 0 : kLateUpdateHook);
        return hooks;
    }
};

namespace detail {

template <typename>
struct MemberClass;
template <typename C>
struct MemberClass<void (C::*)()> {
    using type = C;
};

template <auto Fn>
void CallMember(Component& component) {
    using C = typename MemberClass<decltype(Fn)>::type;
    (static_cast<C&>(component).*Fn)();
}

}  // namespace detail

}  // namespace sw

#define SW_METHOD(Class, Name)                           \
    ::sw::Component::Method {                            \
#Name, &::sw::detail::CallMember < &Class::Name> \
    }
