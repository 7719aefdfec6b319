/*
 * Holds a copyable callable in a fixed buffer and reaches it through a table of functions made for
 * its type. Construction places the callable and then sets ops; copying, calling and destroying go
 * through that pointer, which also tells whether the buffer holds anything. No move is declared,
 * so std::move on one of these copies the callable.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace sw {

template <typename Signature, std::size_t Capacity = 48>
class InplaceFunction;

// A callable stored inside the object, never on the heap: event subscriptions, tween callbacks
// and delayed work are made while the game runs, and a steady frame must not allocate.
// A callable too big for the buffer fails to compile instead of silently allocating.
template <typename R, typename... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    // Without the is_same test, copying a non-const InplaceFunction would pick this constructor
    // over the copy constructor and try to wrap it in itself.
    template <typename F,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction> &&
                                          std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InplaceFunction(F&& f) {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity, "callable too large for its InplaceFunction");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "callable over-aligned");
        new (storage) Fn(std::forward<F>(f));
        ops = &OpsFor<Fn>::table;
    }

    InplaceFunction(const InplaceFunction& other) {
        if (other.ops != nullptr) {
            other.ops->copy(storage, other.storage);
            // Set after the copy, so a callable whose copy throws leaves this object empty.
            ops = other.ops;
        }
    }

    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            // The old callable must be destroyed before its bytes are reused.
            Reset();
            if (other.ops != nullptr) {
                other.ops->copy(storage, other.storage);
                ops = other.ops;
            }
        }
        return *this;
    }

    ~InplaceFunction() { Reset(); }

    void Reset() {
        if (ops != nullptr) {
            ops->destroy(storage);
            ops = nullptr;
        }
    }

    explicit operator bool() const { return ops != nullptr; }

    // Must not be called while empty, as ops is followed unchecked. The const_cast lets a callable
    // with changing state, such as a mutable lambda, run through a const object.
    R operator()(Args... args) const {
        return ops->invoke(const_cast<unsigned char*>(storage), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(void*, const void*);
        void (*destroy)(void*);
    };

    template <typename Fn>
    struct OpsFor {
        static R Invoke(void* p, Args&&... args) {
            return (*static_cast<Fn*>(p))(std::forward<Args>(args)...);
        }
        static void Copy(void* to, const void* from) { new (to) Fn(*static_cast<const Fn*>(from)); }
        static void Destroy(void* p) { static_cast<Fn*>(p)->~Fn(); }
        static constexpr Ops table{&Invoke, &Copy, &Destroy};
    };

    alignas(std::max_align_t) unsigned char storage[Capacity];
    const Ops* ops = nullptr;
};

using Action = InplaceFunction<void()>;

}  // namespace sw
