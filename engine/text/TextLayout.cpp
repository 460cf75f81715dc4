/*
 * Breaks text into lines, measures them and places one textured quad per drawable glyph.
 * LayoutText drives it: Measure picks an atlas step, has Shape turn the bytes into glyphs and then
 * cuts the glyph run into lines. With auto-shrink, measuring repeats at smaller sizes until Fits
 * agrees or the floor is reached. Placement then reads the last measurement, so Measure must have
 * run for the final size before any quad is written. The measurement is shared per thread and
 * overwritten by the next call.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }
// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

struct Shaped {
    char32_t cp;
    const AtlasGlyph* glyph;  // null: missing
};

struct Line {
    // Half-open indices into shaped, so begin == end is an empty line.
    int begin = 0, end = 0;  // a run of the shaped text
    float width = 0;         // advances, trailing spaces left out
};

// The measured text. One per thread, kept between calls, so laying out text that changed
// allocates nothing once the buffers have grown to the longest text.
struct Measured {
    std::vector<Shaped> shaped;
    std::vector<Line> lines;
    float scale = 1, ascender = 0, descender = 0, lineHeight = 0;
    float width = 0, height = 0;
    int missing = 0;

    // Room for a long wrapped paragraph from the first layout on (a scene's build), so a panel
    // that first shows in play (a tutorial) finds the room already there.
    Measured() {
        shaped.reserve(512);
        lines.reserve(32);
    }
};

// A missing glyph takes no width, and placement skips it the same way, so measured and drawn
// widths agree.
float Advance(const Measured& m, int i) {
    const AtlasGlyph* g = m.shaped[static_cast<std::size_t>(i)].glyph;
    return g ? g->advance * m.scale : 0.0f;
}

float LineWidth(const Measured& m, const Line& line) {
    int end = line.end;
    while (end > line.begin && IsSpace(m.shaped[static_cast<std::size_t>(end - 1)].cp)) --end;
    float w = 0;
    for (int k = line.begin; k < end; ++k) w += Advance(m, k);
    return w;
}

// Newlines stay in the run with a null glyph and are not counted as missing; Measure needs them to
// end lines.
void Shape(FontLibrary& fonts, std::string_view text, const TextStyle& style, int sizeClass, Measured& m) {
    m.shaped.clear();
    m.missing = 0;
    for (std::size_t at = 0; at < text.size();) {
        char32_t cp = NextCodePoint(text, at);
        if (cp == U'\r') continue;
        if (cp == U'\t') cp = U' ';
        const AtlasGlyph* g = nullptr;
        if (cp != U'\n') {
            g = fonts.Glyph(cp, style.language, style.font, sizeClass, style.distanceField);
            if (!g) ++m.missing;
        }
        m.shaped.push_back({cp, g});
    }
}

void Measure(FontLibrary& fonts, std::string_view text, const TextStyle& style, float size, float boxWidth,
             Measured& m) {
    int sizeClass = FontLibrary::SizeClass(size, style.distanceField);
    // The held step replaces the size's own step only when that one lacks glyphs of this text.
    if (style.heldSizeClass > 0 && sizeClass != style.heldSizeClass &&
        !fonts.Holds(text, style.language, style.font, sizeClass, style.distanceField))
        sizeClass = style.heldSizeClass;
    // Taken after the step is settled, since it maps atlas units to the wanted size: size 30 from
    // step 40 gives 0.75.
    m.scale = size / static_cast<float>(sizeClass);
    m.ascender = m.descender = m.lineHeight = 0;
    if (FontFace* primary = fonts.PrimaryFace(style.language, style.font)) {
        GlyphAtlas& a = fonts.Atlas(*primary, sizeClass, style.distanceField);
        m.ascender = a.ascender() * m.scale;
        m.descender = a.descender() * m.scale;
        m.lineHeight = a.lineHeight() * m.scale * style.lineSpacing;
    }
    Shape(fonts, text, style, sizeClass, m);

    const bool wrap = style.wrap && boxWidth > 0;
    m.lines.clear();
    // There is always at least one line, even for empty text, so size() - 1 below cannot wrap
    // around.
    m.lines.push_back({});
    float pen = 0;
    int breakAt = -1;  // offset in the current line where a new line may start
    for (int i = 0; i < static_cast<int>(m.shaped.size()); ++i) {
        const char32_t cp = m.shaped[static_cast<std::size_t>(i)].cp;
        if (cp == U'\n') {
            m.lines.push_back({i + 1, i + 1});
            pen = 0;
            breakAt = -1;
            continue;
        }
        const float adv = Advance(m, i);
        Line& line = m.lines.back();
        // Set before the overflow test, so such a character can itself start the new line.
        if (BreaksAnywhere(cp)) breakAt = line.end - line.begin;
        // A space never forces a break; it hangs past the edge. The first character of a line
        // stays even if wider than the box, otherwise empty lines would pile up.
        if (wrap && !IsSpace(cp) && line.end > line.begin && pen + adv > boxWidth + 1e-3f) {
            // With advances of 10 and a box of 45, "ab cd" overflows at d; breakAt is 3, so "c"
            // moves down and d joins it. Without a break point the word is cut before the current
            // character.
            const int at = breakAt > 0 ? breakAt : line.end - line.begin;
            Line rest{line.begin + at, line.end};
            // Must happen before push_back, which may reallocate the lines and leave this
            // reference dangling; hence the fresh one below.
            line.end = rest.begin;
            while (rest.begin < rest.end && IsSpace(m.shaped[static_cast<std::size_t>(rest.begin)].cp)) ++rest.begin;
            pen = 0;
            for (int k = rest.begin; k < rest.end; ++k) pen += Advance(m, k);
            breakAt = BreaksAnywhere(cp) ? rest.end - rest.begin : -1;
            m.lines.push_back(rest);
        }
        Line& current = m.lines.back();
        if (current.end == current.begin) current.begin = i;  // a line of dropped spaces starts here
        current.end = i + 1;
        pen += adv;
        if (IsSpace(cp) || BreaksAnywhere(cp)) breakAt = current.end - current.begin;
    }
    m.width = 0;
    for (Line& line : m.lines) {
        line.width = LineWidth(m, line);
        m.width = std::max(m.width, line.width);
    }
    // Only the gaps between lines use lineHeight: ascender 20, descender -5 and three lines of 30
    // give 25 + 60 = 85.
    m.height = m.ascender - m.descender + static_cast<float>(m.lines.size() - 1) * m.lineHeight;
}

// A side of zero or less is unbounded. The small tolerance keeps rounding from causing another
// shrink.
bool Fits(const Measured& m, Vec2 box) {
    return (box.x <= 0 || m.width <= box.x + 1e-3f) && (box.y <= 0 || m.height <= box.y + 1e-3f);
}

}  // namespace

void LayoutText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style, Vec2 box, TextLayout& out) {
    thread_local Measured m = [] {
        Measured ahead;  // room for any text a scene shows, so measuring a new one allocates nothing
        ahead.shaped.reserve(1024);
        ahead.lines.reserve(64);
        return ahead;
    }();
    // Kept positive so that the clamp below has ordered bounds.
    float size = std::max(style.size, 0.01f);
    Measure(fonts, utf8, style, size, box.x, m);
    if (style.autoShrink) {
        // A minSize above the size becomes the size itself, so nothing shrinks.
        const float floor = std::clamp(style.minSize, 0.01f, size);
        for (int tries = 0; tries < 32 && !Fits(m, box) && size > floor; ++tries) {
            float ratio = 1.0f;
            if (box.x > 0 && m.width > box.x) ratio = std::min(ratio, box.x / m.width);
            if (box.y > 0 && m.height > box.y) ratio = std::min(ratio, box.y / m.height);
            // Width 200 in a box of 150 takes size 24 to 18. The 0.5 step guarantees progress when
            // the ratio is close to 1; at the floor the text may still overflow.
            size = std::max(floor, std::min(size * ratio, size - 0.5f));
            Measure(fonts, utf8, style, size, box.x, m);
        }
    }

    out.glyphs.clear();
    out.lines.clear();
    out.size = size;
    out.missingGlyphs = m.missing;
    out.width = m.width;
    out.height = m.height;
    // An open side takes the text's own extent, so lines still align against the widest one.
    const float boxW = box.x > 0 ? box.x : m.width;
    const float boxH = box.y > 0 ? box.y : m.height;
    // y grows upwards, and top is the upper edge of the text block: middle alignment of 40 in 100
    // gives 70, leaving 30 above and below.
    float top = boxH;
    if (style.alignV == TextAlignV::Middle) top = (boxH + m.height) * 0.5f;
    if (style.alignV == TextAlignV::Bottom) top = m.height;

    for (std::size_t j = 0; j < m.lines.size(); ++j) {
        TextLine line;
        line.width = m.lines[j].width;
        line.baseline = top - m.ascender - static_cast<float>(j) * m.lineHeight;
        if (style.alignH == TextAlignH::Center) line.left = (boxW - line.width) * 0.5f;
        if (style.alignH == TextAlignH::Right) line.left = boxW - line.width;
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        float pen = line.left;
        for (int i = m.lines[j].begin; i < m.lines[j].end; ++i) {
            const AtlasGlyph* g = m.shaped[static_cast<std::size_t>(i)].glyph;
            if (!g) continue;
            // A glyph without a page adds no quad but still moves the pen.
            if (g->page) {
                PlacedGlyph p;
                const float x = pen + g->left * m.scale;
                const float yTop = line.baseline + g->top * m.scale;
                p.rect = Rect(x, yTop - g->height * m.scale, g->width * m.scale, g->height * m.scale);
                p.uv = g->uv;
                p.texture = g->page;
                p.line = static_cast<int>(j);
                out.glyphs.push_back(p);
            }
            pen += g->advance * m.scale;
        }
        // Counts quads, not characters, so the range indexes out.glyphs directly.
        line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
        out.lines.push_back(line);
    }
}

TextLayout LayoutText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style, Vec2 box) {
    TextLayout out;
    LayoutText(fonts, utf8, style, box, out);
    return out;
}

}  // namespace engine
