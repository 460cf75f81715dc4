#pragma once
// A coloured (optionally textured) rectangle: panels, cards, bars. With a fill it draws only a
// part, as the hub's progress and loading bars do.
#include "engine/ui/UiGraphic.h"

namespace engine {

enum class FillDirection { None, Horizontal, Vertical };

class Image : public UiGraphic {
public:
    FillDirection fill() const { return fill_; }
    void SetFill(FillDirection f) { Set(fill_, f); }
    // 0..1 of the width (horizontal) or height (vertical).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { Set(fillAmount_, f); }
    // Grow from the right or the top instead.
    bool fillFromEnd() const { return fillFromEnd_; }
    void SetFillFromEnd(bool on) { Set(fillFromEnd_, on); }
    const UiTexture* texture() const { return texture_; }
    void SetTexture(const UiTexture* t) { Set(texture_, t); }
    Rect uv() const { return uv_; }
    void SetUv(Rect r) { Set(uv_, r); }

    void Emit(const Rect& rect, Vec2 scale, UiEmit& out) override;

private:
    FillDirection fill_ = FillDirection::None;
    float fillAmount_ = 1.0f;
    bool fillFromEnd_ = false;
    const UiTexture* texture_ = nullptr;
    Rect uv_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
