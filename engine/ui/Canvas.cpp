#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFor(float w, float h) const {
    if (!scaleWithScreen || referenceSize.x <= 0 || referenceSize.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    // Blending in log space keeps a 2x-wide, 0.5x-tall screen at scale 1 for a half match.
    const float m = Clamp01(matchWidthOrHeight);
    const float lw = std::log2(w / referenceSize.x), lh = std::log2(h / referenceSize.y);
    return std::exp2(lw + (lh - lw) * m);
}

void Canvas::OnEnabled() {
    laidOut_ = false;  // what changed under it while it was off went unheard
    UiSystem::Of(runtime()).Register(*this);
}
void Canvas::OnDisabled() { UiSystem::Of(runtime()).Unregister(*this); }

void UiRect::Stretch(float inset) {
    SetAnchorMin({0.0f, 0.0f});
    SetAnchorMax({1.0f, 1.0f});
    SetPivot({0.5f, 0.5f});
    SetOffset({});
    SetSize({-2.0f * inset, -2.0f * inset});
}

void UiRect::Anchor(Vec2 anchor, Vec2 offsetFromAnchor, Vec2 sizeInReference) {
    SetAnchorMin(anchor);
    SetAnchorMax(anchor);
    SetPivot(anchor);
    SetOffset(offsetFromAnchor);
    SetSize(sizeInReference);
}

}  // namespace engine
