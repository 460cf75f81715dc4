#include "app/frontend/HelpOverlay.h"

#include <algorithm>
#include <vector>

#include <stb/stb_easy_font.h>

namespace frontend {

std::vector<std::string> HelpLines() {
    return {
        "Controls",
        "Mouse drag or arrow keys: look around",
        "Left click: touch the screen",
        "A / D: tilt the phone left / right",
        "Space: viewer trigger",
        "Hold click or Space 1 s: recentre",
        "Escape: back",
        "G: viewer settings (the gear)",
        "F1: show or hide this help",
        "F2: show or hide the frame budget",
    };
}

void AppendText(engine::UiDrawList& out, const std::string& text, float x, float top, float scale, engine::Color color) {
    // The font writes quads of four 16-byte vertices, y growing downwards from 0.
    std::vector<char> buffer(text.size() * 270 + 64);
    std::string copy = text;
    unsigned char rgba[4] = {255, 255, 255, 255};
    const int quads = stb_easy_font_print(0, 0, copy.data(), rgba, buffer.data(), static_cast<int>(buffer.size()));
    for (int q = 0; q < quads; ++q) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int v = 0; v < 4; ++v) {
            const float* p = reinterpret_cast<const float*>(buffer.data() + (q * 4 + v) * 16);
            x0 = std::min(x0, p[0]);
            x1 = std::max(x1, p[0]);
            y0 = std::min(y0, p[1]);
            y1 = std::max(y1, p[1]);
        }
        out.quads.push_back({engine::Rect(x + x0 * scale, top - y1 * scale, (x1 - x0) * scale, (y1 - y0) * scale), {}, color, nullptr});
    }
}

void HelpOverlay::Layout(int width, int height) {
    if (!visible_) {
        list_.Clear();
        width_ = -1;
        return;
    }
    if (width == width_ && height == height_ && !list_.quads.empty()) return;
    width_ = width;
    height_ = height;
    list_.Clear();
    const std::vector<std::string> lines = HelpLines();
    const float scale = 2.0f, lineHeight = 12.0f * scale, pad = 12.0f;
    int widest = 0;
    for (const std::string& l : lines) {
        std::string copy = l;
        widest = std::max(widest, stb_easy_font_width(copy.data()));
    }
    const float panelW = static_cast<float>(widest) * scale + pad * 2;
    const float panelH = lineHeight * static_cast<float>(lines.size()) + pad * 2;
    const float left = 16.0f, top = static_cast<float>(height) - 16.0f;
    list_.quads.push_back({engine::Rect(left, top - panelH, panelW, panelH), {}, engine::Color(0, 0, 0, 0.75f), nullptr});
    for (std::size_t i = 0; i < lines.size(); ++i)
        AppendText(list_, lines[i], left + pad, top - pad - lineHeight * static_cast<float>(i), scale,
                   i == 0 ? engine::Color(1.0f, 0.85f, 0.3f) : engine::Color::White());
}

}  // namespace frontend
