/*
 * Builds the frame budget panel from the frame statistics: a bar graph at the bottom with a
 * caption and two cost reports above it. StatsLines words the reports, and Layout breaks them to
 * the window's width first, because the panel's height depends on how many lines result.
 * AppendText then turns each line into solid quads, so no font texture is needed. The list is
 * rebuilt on each call while visible.
 */
#include "app/frontend/StatsOverlay.h"

#include <algorithm>
#include <cstdio>

#include <stb/stb_easy_font.h>

namespace frontend {

namespace {

std::string CostText(const engine::FrameCost& c, bool allocationsCounted) {
    char line[160];
    std::snprintf(line, sizeof line, "frame %.3f ms, simulation %.3f ms, draw calls per eye ", c.frameMs, c.simulationMs);
    std::string s = line;
    s += c.drawCallsPerEye < 0 ? "none" : std::to_string(c.drawCallsPerEye);
    s += ", allocations ";
    s += allocationsCounted ? std::to_string(c.allocations) : "not counted in this build";
    return s;
}

// Takes its own copy because the font functions want a writable char pointer. The width is in the
// font's units, so callers multiply it by their scale.
float TextWidth(std::string text) { return static_cast<float>(stb_easy_font_width(text.data())); }

// Solid quads spelling `text` in the built-in bitmap font, with its top-left corner at (x, top) in
// bottom-left-origin pixels.
void AppendText(engine::UiDrawList& out, const std::string& text, float x, float top, float scale, engine::Color color) {
    // The font writes quads of four 16-byte vertices, y growing downwards from 0.
    std::vector<char> buffer(text.size() * 270 + 64);
    std::string copy = text;
    // This colour only fills the vertices, of which just x and y are read below; the quads take
    // `color`.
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
        // Turns the font's downward y into the upward y of the window. With top 100 and scale 1.5,
        // a quad from y 2 to 3 has its bottom at 95.5 and is 1.5 high.
        out.quads.push_back({engine::Rect(x + x0 * scale, top - y1 * scale, (x1 - x0) * scale, (y1 - y0) * scale), {}, color, nullptr});
    }
}

}  // namespace

std::vector<std::string> StatsLines(const engine::FrameStats& stats, const std::string& scene) {
    std::string worst = "worst since " + scene + " loaded (" + std::to_string(std::max(0, stats.framesSinceLoad)) + " frames): ";
    return {"last: " + CostText(stats.last, stats.allocationsCounted),
            worst + (stats.framesSinceLoad > 0 ? CostText(stats.worst, stats.allocationsCounted) : "none yet")};
}

void StatsOverlay::Layout(int width, int height, const engine::FrameStats& stats, const std::string& scene) {
    list_.Clear();
    if (!visible_) return;
    (void)height;
    const float scale = width < 800 ? 1.0f : 1.5f, lineHeight = 12.0f * scale, pad = 10.0f;
    const float graphH = 90.0f, barW = 2.0f;
    const float graphW = barW * engine::FrameStats::kHistory;
    // Lines too wide for the window break after a comma.
    const float maxText = static_cast<float>(width) - 32.0f - pad * 2;
    std::vector<std::string> lines;
    for (std::string rest : StatsLines(stats, scene)) {
        while (TextWidth(rest) * scale > maxText) {
            std::size_t cut = rest.rfind(", ");
            // Steps back from the last comma until the part before it fits. "a, b" then splits
            // into "a," and an indented "b". If no comma gives a part that fits, the rest stays
            // whole and runs over the width.
            while (cut != std::string::npos && cut > 0 && TextWidth(rest.substr(0, cut + 1)) * scale > maxText)
                cut = rest.rfind(", ", cut - 1);
            if (cut == std::string::npos || cut == 0) break;
            lines.push_back(rest.substr(0, cut + 1));
            rest = "  " + rest.substr(cut + 2);
        }
        lines.push_back(rest);
    }
    const float panelW = std::min(static_cast<float>(width) - 32.0f, std::max(graphW, 620.0f) + pad * 2);
    // The extra line is the caption. The three pads lie below the graph, between graph and text,
    // and above the text.
    const float panelH = graphH + lineHeight * static_cast<float>(lines.size() + 1) + pad * 3;
    const float left = 16.0f, bottom = 16.0f;
    list_.quads.push_back({engine::Rect(left, bottom, panelW, panelH), {}, engine::Color(0, 0, 0, 0.75f), nullptr});

    // Bars over the last frames, oldest at the left: the whole frame in grey with its simulation
    // part in green, and a red tick over each frame that allocated. The top is the worst frame
    // shown or 2 ms, whichever is more; the yellow line is 1 ms.
    float top = 2.0f;
    // Starting from 2 keeps the divisions below away from zero and the 1 ms line inside the graph,
    // at most halfway up.
    for (const engine::FrameCost& c : stats.history) top = std::max(top, c.frameMs);
    const float x0 = left + pad, y0 = bottom + pad;
    list_.quads.push_back({engine::Rect(x0, y0, graphW, graphH), {}, engine::Color(0.15f, 0.15f, 0.15f, 0.9f), nullptr});
    for (int i = 0; i < engine::FrameStats::kHistory; ++i) {
        // Begins at stats.next and wraps round the ring: with next at 5, the first bar shows slot
        // 5 and the last shows slot 4.
        const engine::FrameCost& c = stats.history[static_cast<std::size_t>((stats.next + i) % engine::FrameStats::kHistory)];
        const float x = x0 + barW * static_cast<float>(i);
        list_.quads.push_back({engine::Rect(x, y0, barW, graphH * c.frameMs / top), {}, engine::Color(0.6f, 0.6f, 0.6f), nullptr});
        // Shares its base with the grey bar and is added after it, so the grey left showing is the
        // time spent outside the simulation.
        list_.quads.push_back({engine::Rect(x, y0, barW, graphH * c.simulationMs / top), {}, engine::Color(0.3f, 0.85f, 0.4f), nullptr});
        if (c.allocations > 0)
            list_.quads.push_back({engine::Rect(x, y0 + graphH - 4.0f, barW, 4.0f), {}, engine::Color(1.0f, 0.25f, 0.2f), nullptr});
    }
    list_.quads.push_back({engine::Rect(x0, y0 + graphH / top - 0.5f, graphW, 1.0f), {}, engine::Color(1.0f, 0.85f, 0.3f), nullptr});

    char caption[96];
    std::snprintf(caption, sizeof caption, "F2 frame budget: last %d frames, top %.2f ms, line 1 ms", engine::FrameStats::kHistory, top);
    // Text runs down from the panel's top edge: the caption first, then each line one lineHeight
    // lower.
    float textTop = bottom + panelH - pad;
    AppendText(list_, caption, x0, textTop, scale, engine::Color(1.0f, 0.85f, 0.3f));
    for (const std::string& l : lines) {
        textTop -= lineHeight;
        AppendText(list_, l, x0, textTop, scale, engine::Color::White());
    }
}

}  // namespace frontend
