#include "engine/ui/LayoutGroup.h"

namespace engine {

void HorizontalLayoutGroup::Arrange(const Rect& parent, Vec2 unit, const std::vector<Child>& children,
                                    std::vector<Rect>& out) const {
    out.clear();
    if (children.empty()) return;
    const int a = static_cast<int>(childAlignment_);
    const float fx = static_cast<float>(a % 3) * 0.5f;        // 0 left, 0.5 centre, 1 right
    const float fy = 1.0f - static_cast<float>(a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
    const float gap = spacing_ * unit.x;
    const float left = padding_.left * unit.x, right = padding_.right * unit.x;
    const float top = padding_.top * unit.y, bottom = padding_.bottom * unit.y;

    float total = gap * static_cast<float>(children.size() - 1);
    for (const Child& c : children) total += c.size.x * (useChildScaleWidth_ ? c.scale.x : 1.0f);
    float x = parent.x + left + (parent.width - left - right - total) * fx;
    const float innerHeight = parent.height - top - bottom;

    for (const Child& c : children) {
        const float slotW = c.size.x * (useChildScaleWidth_ ? c.scale.x : 1.0f);
        const float slotH = c.size.y * (useChildScaleHeight_ ? c.scale.y : 1.0f);
        const float slotY = parent.y + bottom + (innerHeight - slotH) * fy;
        Rect r(0, 0, c.size.x * c.scale.x, c.size.y * c.scale.y);
        // A slot sized by the scaled child holds it exactly; otherwise the child scales about
        // its pivot inside a slot of its unscaled size.
        r.x = useChildScaleWidth_ ? x : x + c.pivot.x * c.size.x - c.pivot.x * r.width;
        r.y = useChildScaleHeight_ ? slotY : slotY + c.pivot.y * c.size.y - c.pivot.y * r.height;
        out.push_back(r);
        x += slotW + gap;
    }
}

}  // namespace engine
