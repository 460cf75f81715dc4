/*
 * Emits a single quad, trimming its rectangle and texture coordinates by the same fraction so a
 * partial fill crops the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::Emit(const Rect& rect, Vec2, UiEmit& out) {
    UiQuad q;
    q.rect = rect;
    q.uv = uv_;
    q.color = color();
    q.texture = texture_;
    if (fill_ != FillDirection::None) {
        const float f = Clamp01(fillAmount_);
        // An empty fill adds no quad.
        if (f <= 0.0f) return;
        if (fill_ == FillDirection::Horizontal) {
            q.rect.width = rect.width * f;
            q.uv.width = uv_.width * f;
            if (fillFromEnd_) {
                // At 0.25 a 200 wide bar keeps 50, starting 150 in.
                q.rect.x = rect.xMax() - q.rect.width;
                q.uv.x = uv_.xMax() - q.uv.width;
            }
        } else {
            q.rect.height = rect.height * f;
            q.uv.height = uv_.height * f;
            if (fillFromEnd_) {
                q.rect.y = rect.yMax() - q.rect.height;
                q.uv.y = uv_.yMax() - q.uv.height;
            }
        }
    }
    out.Add(q);
}

}  // namespace engine
