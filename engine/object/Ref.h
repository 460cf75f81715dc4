#pragma once
// A reference to a component that knows when its object has been removed: Get() is then null.
#include <cstdint>
#include <type_traits>

#include "engine/object/GameObject.h"

namespace engine {

bool ObjectExists(const Runtime& runtime, uint64_t id);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { Set(target); }  // NOLINT: converting on purpose, like a pointer

    void Set(T* target) {
        target_ = target;
        if (!target) {
            id_ = 0;
            runtime_ = nullptr;
        } else if constexpr (std::is_same_v<T, GameObject>) {
            id_ = target->id();
            runtime_ = &target->runtime();
        } else {
            id_ = target->gameObject().id();
            runtime_ = &target->gameObject().runtime();
        }
    }
    T* Get() const { return target_ && ObjectExists(*runtime_, id_) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* target_ = nullptr;
    uint64_t id_ = 0;
    const Runtime* runtime_ = nullptr;
};

}  // namespace engine
