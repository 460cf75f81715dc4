#pragma once
// Asking a component what it is, in the walks that ask every component of a tree (layout, text
// baking, hooks, physics room). dynamic_cast compares type names as strings on every "no", which
// made it the biggest cost of laying out a page; its answer for one concrete type never changes,
// so each target type remembers it per concrete type (and per thread).
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

template <class T, class From>
T* As(From* object) {
    static_assert(std::is_polymorphic_v<From>);
    if (!object) return nullptr;
    struct Answer {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;  // from the object asked about to its T
        bool is = false;
    };
    thread_local std::array<Answer, 64> answers{};
    const std::type_info* type = &typeid(*object);
    Answer& a = answers[(reinterpret_cast<std::uintptr_t>(type) >> 4) & (answers.size() - 1)];
    const auto at = reinterpret_cast<std::uintptr_t>(object);
    if (a.type != type) {
        T* cast = dynamic_cast<T*>(object);
        a = {type, cast ? static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(cast) - at) : 0, cast != nullptr};
        return cast;
    }
    return a.is ? reinterpret_cast<T*>(at + static_cast<std::uintptr_t>(a.offset)) : nullptr;
}

}  // namespace engine
