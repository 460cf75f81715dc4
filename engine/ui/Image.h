#pragma once
// A coloured (optionally textured) rectangle: panels, cards, bars. With a fill it draws only a
// part, as the hub's progress and loading bars do.
#include "engine/ui/UiGraphic.h"

namespace engine {

enum class FillDirection { None, Horizontal, Vertical };

class Image : public UiGraphic {
public:
    FillDirection fill = FillDirection::None;
    float fillAmount = 1.0f;   // 0..1 of the width (horizontal) or height (vertical)
    bool fillFromEnd = false;  // grow from the right or the top instead
    const UiTexture* texture = nullptr;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};

    void Emit(const Rect& rect, Vec2 scale, UiEmit& out) override;
};

}  // namespace engine
