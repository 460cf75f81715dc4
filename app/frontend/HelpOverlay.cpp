/*
 * Looks up the help's lines, bakes their glyphs and lays them out as quads at the window's top
 * left. Bake stores the lines of each language, and Layout measures the stored lines, shrinks them
 * to the window's width if needed and fills list_. Layout can be called every frame, since it
 * returns early while the size and language stay the same.
 */
#include "app/frontend/HelpOverlay.h"

#include <algorithm>

#include "core/GameSettings.h"

namespace frontend {

namespace {

// The help's words in the localization table, with the English kept for a table without them.
constexpr struct {
    const char* key;
    const char* english;
} kLines[] = {
    {"help_title", "Controls"},
    {"help_look", "Mouse drag or arrow keys: look around"},
    {"help_touch", "Left click: touch the screen"},
    {"help_tilt", "A / D: tilt the phone left / right"},
    {"help_trigger", "Space: viewer trigger"},
    {"help_recentre", "Hold click or Space 1 s: recentre"},
    {"help_back", "Escape: back"},
    {"help_gear", "G: viewer settings (the gear)"},
    {"help_f1", "F1: show or hide this help"},
    {"help_f2", "F2: show or hide the frame budget"},
};

engine::TextStyle Style(int language, float size) {
    engine::TextStyle style;
    style.size = size;
    style.distanceField = true;
    style.language = language;
    return style;
}

}  // namespace

std::vector<std::string> HelpLines(int language) {
    if (language < 0 || language >= engine::kLanguageCount) language = engine::kEnglish;
    const core::GameSettings& table = core::GameSettings::Default();
    std::vector<std::string> lines;
    for (const auto& l : kLines) {
        // A missing entry and an entry with empty text both fall back to the English words above.
        const core::data* d = table.Entry(table.NumberOf(l.key), language);
        lines.push_back(d && !d->text.empty() ? d->text : l.english);
    }
    return lines;
}

void HelpOverlay::Bake(engine::FontLibrary& fonts) {
    for (int language = 0; language < engine::kLanguageCount; ++language) {
        // Layout draws these stored strings, so the glyphs baked here are the ones it needs. A
        // later change in the table does not show until Bake runs again.
        lines_[static_cast<std::size_t>(language)] = HelpLines(language);
        for (const std::string& line : lines_[static_cast<std::size_t>(language)])
            fonts.Bake(line, language, {}, engine::FontLibrary::kDistanceFieldSize, true);
    }
}

void HelpOverlay::Layout(engine::FontLibrary& fonts, int width, int height) {
    if (!visible_) {
        list_.Clear();
        width_ = -1;
        return;
    }
    const int shown = fonts.shownLanguage();
    const int language = shown >= 0 && shown < engine::kLanguageCount ? shown : engine::kEnglish;
    // The check for empty quads forces a rebuild after the panel was hidden, even at the same size
    // and language.
    if (width == width_ && height == height_ && language == language_ && !list_.quads.empty()) return;
    width_ = width;
    height_ = height;
    language_ = language;
    list_.Clear();
    std::vector<std::string>& lines = lines_[static_cast<std::size_t>(language)];
    if (lines.empty()) lines = HelpLines(language);  // not baked: drawn all the same

    // Legible on a phone-sized window, and never wider than the window.
    const float margin = 16.0f, pad = 12.0f;
    // A window 720 pixels high gives a size of about 20. The limits take over below about 464 and
    // above about 929 pixels.
    float size = std::clamp(static_cast<float>(height) * 0.028f, 13.0f, 26.0f);
    float widest = 0.0f;
    for (const std::string& l : lines) {
        engine::LayoutText(fonts, l, Style(language, size), {}, layout_);
        widest = std::max(widest, layout_.width);
    }
    const float room = static_cast<float>(width) - 2.0f * (margin + pad);
    if (widest > room && widest > 0.0f) {
        // Text width is taken to grow in step with size: with room for 344 and a widest line of
        // 430, the size drops to 0.8 of itself. This may go below the 13 set above.
        size *= room / widest;
        widest = room;
    }
    const float lineHeight = size * 1.35f;
    const float panelW = widest + pad * 2;
    const float panelH = lineHeight * static_cast<float>(lines.size()) + pad * 2;
    const float left = margin, top = static_cast<float>(height) - margin;
    list_.quads.push_back({engine::Rect(left, top - panelH, panelW, panelH), {}, engine::Color(0, 0, 0, 0.78f), nullptr});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Laid out again because the size may have shrunk since measuring, and layout_ holds only
        // the last line measured.
        engine::LayoutText(fonts, lines[i], Style(language, size), {}, layout_);
        // Each line's box stands on the line's place, its glyphs from the box's bottom left.
        const float x = left + pad, y = top - pad - lineHeight * static_cast<float>(i + 1) + (lineHeight - layout_.height) * 0.5f;
        const engine::Color color = i == 0 ? engine::Color(1.0f, 0.85f, 0.3f) : engine::Color::White();
        for (const engine::PlacedGlyph& g : layout_.glyphs)
            list_.quads.push_back({engine::Rect(x + g.rect.x, y + g.rect.y, g.rect.width, g.rect.height), g.uv, color, g.texture});
    }
}

}  // namespace frontend
