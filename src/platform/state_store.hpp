#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace sw {

namespace detail {
size_t NextStateIndex();
template <typename T>
size_t StateIndex() {
    static const size_t index = NextStateIndex();
    return index;
}
}  // namespace detail

// Values of any type that belong to one engine: made on first use, gone with the engine. What
// would otherwise be a static (a registered manager, a set of templates built once) lives
// here, so that two engines never share state and none outlives its own.
class StateStore {
public:
    template <typename T>
    T& Get() {
        const size_t index = detail::StateIndex<T>();
        if (index >= values.size()) {
            values.resize(index + 1);
        }
        if (!values[index]) {
            values[index] = std::make_shared<T>();
        }
        return *static_cast<T*>(values[index].get());
    }

    // Null when nothing of that type was made yet.
    template <typename T>
    T* Find() const {
        const size_t index = detail::StateIndex<T>();
        return index < values.size() ? static_cast<T*>(values[index].get()) : nullptr;
    }

private:
    std::vector<std::shared_ptr<void>> values;
};

}  // namespace sw
