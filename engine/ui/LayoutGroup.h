#pragma once
// Lines up the active children of an element from left to right: the hub's tab bar and the
// rows of game cards.
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"

namespace engine {

enum class ChildAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class HorizontalLayoutGroup : public Behaviour {
public:
    float spacing = 0.0f;  // reference pixels between children
    Padding padding;       // reference pixels
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
    // A child scaled to 0.8 then takes 0.8 of its width (height) in the row.
    bool useChildScaleWidth = false;
    bool useChildScaleHeight = false;

    struct Child {
        Vec2 size;   // canvas units, before the child's own scale
        Vec2 scale;  // the child's local scale
        Vec2 pivot;
    };
    // The children's rectangles in `parent` (canvas units, own scale applied); `unit` is canvas
    // units per reference pixel, for spacing and padding.
    void Arrange(const Rect& parent, Vec2 unit, const std::vector<Child>& children, std::vector<Rect>& out) const;
};

}  // namespace engine
