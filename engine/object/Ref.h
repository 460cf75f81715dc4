#pragma once
// A reference to a component that knows when its object has been removed: Get() is then null.
#include <cstdint>
#include <type_traits>

#include "engine/object/GameObject.h"

namespace engine {

// In the runtime running now; ids are never reused, not even by a later runtime.
bool ObjectExistsNow(uint64_t id);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { Set(target); }  // NOLINT: converting on purpose, like a pointer

    void Set(T* target) {
        target_ = target;
        if (!target)
            id_ = 0;
        else if constexpr (std::is_same_v<T, GameObject>)
            id_ = target->id();
        else
            id_ = target->gameObject().id();
    }
    T* Get() const { return target_ && ObjectExistsNow(id_) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    // Two words: a handler that keeps a Ref fits inside its std::function, with no allocation.
    T* target_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine
