#pragma once
// What every part of a canvas shares (rectangles, graphics, layout groups): a change to it tells
// the UI that the canvas it is drawn in needs laying out again, so an unchanged canvas keeps last
// frame's quads. Changes are its own setters, switching it on or off, and its transform (or a
// parent's) moving or being put elsewhere in the tree.
#include <cstring>
#include <type_traits>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"

namespace engine {

class UiSystem;

class UiElement : public Behaviour, private TransformWatcher {
public:
    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnRemoved() override;

protected:
    // After a change to what the element shows or where it sits.
    void Changed();
    // Sets a field, telling the UI only when the value really changes (every bit: the math
    // types' == allows a little slack, and layout must follow even the smallest step).
    template <class T>
    void Set(T& field, const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        Changed();
    }

private:
    void TransformMoved() override { Changed(); }
    bool woken_ = false;
    UiSystem* ui_ = nullptr;
    const Transform* tree_ = nullptr;  // the top of the tree the element was in at its last change
};

}  // namespace engine
