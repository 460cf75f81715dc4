#pragma once
// The small panel F1 shows: the desktop controls in a built-in bitmap font, as screen quads the
// renderer draws over everything.
#include <string>
#include <vector>

#include "engine/ui/UiDraw.h"

namespace frontend {

std::vector<std::string> HelpLines();

class HelpOverlay {
public:
    bool visible() const { return visible_; }
    void Toggle() { visible_ = !visible_; }
    void SetVisible(bool v) { visible_ = v; }
    // Rebuilds the quads for a window of this size (empty while hidden).
    void Layout(int width, int height);
    const engine::UiDrawList& drawList() const { return list_; }

private:
    bool visible_ = false;
    int width_ = -1, height_ = -1;
    engine::UiDrawList list_;
};

// Solid quads spelling `text` with its top-left corner at (x, top) in bottom-left-origin pixels.
void AppendText(engine::UiDrawList& out, const std::string& text, float x, float top, float scale, engine::Color color);

}  // namespace frontend
