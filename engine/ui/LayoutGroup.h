#pragma once
// Lines up the active children of an element from left to right: the hub's tab bar and the
// rows of game cards.
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/ui/UiElement.h"

namespace engine {

enum class ChildAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class HorizontalLayoutGroup : public UiElement {
public:
    // Reference pixels between children.
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { Set(spacing_, s); }
    // Reference pixels.
    Padding padding() const { return padding_; }
    void SetPadding(Padding p) { Set(padding_, p); }
    ChildAlignment childAlignment() const { return childAlignment_; }
    void SetChildAlignment(ChildAlignment a) { Set(childAlignment_, a); }
    // A child scaled to 0.8 then takes 0.8 of its width (height) in the row.
    bool useChildScaleWidth() const { return useChildScaleWidth_; }
    void SetUseChildScaleWidth(bool on) { Set(useChildScaleWidth_, on); }
    bool useChildScaleHeight() const { return useChildScaleHeight_; }
    void SetUseChildScaleHeight(bool on) { Set(useChildScaleHeight_, on); }

    struct Child {
        Vec2 size;   // canvas units, before the child's own scale
        Vec2 scale;  // the child's local scale
        Vec2 pivot;
    };
    // The children's rectangles in `parent` (canvas units, own scale applied); `unit` is canvas
    // units per reference pixel, for spacing and padding.
    void Arrange(const Rect& parent, Vec2 unit, const std::vector<Child>& children, std::vector<Rect>& out) const;

private:
    float spacing_ = 0.0f;
    Padding padding_;
    ChildAlignment childAlignment_ = ChildAlignment::UpperLeft;
    bool useChildScaleWidth_ = false;
    bool useChildScaleHeight_ = false;
};

}  // namespace engine
