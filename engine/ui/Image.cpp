#include "engine/ui/Image.h"

namespace engine {

void Image::Emit(const Rect& rect, Vec2, UiEmit& out) {
    UiQuad q;
    q.rect = rect;
    q.uv = uv;
    q.color = color;
    q.texture = texture;
    if (fill != FillDirection::None) {
        const float f = Clamp01(fillAmount);
        if (f <= 0.0f) return;
        if (fill == FillDirection::Horizontal) {
            q.rect.width = rect.width * f;
            q.uv.width = uv.width * f;
            if (fillFromEnd) {
                q.rect.x = rect.xMax() - q.rect.width;
                q.uv.x = uv.xMax() - q.uv.width;
            }
        } else {
            q.rect.height = rect.height * f;
            q.uv.height = uv.height * f;
            if (fillFromEnd) {
                q.rect.y = rect.yMax() - q.rect.height;
                q.uv.y = uv.yMax() - q.uv.height;
            }
        }
    }
    out.Add(q);
}

}  // namespace engine
