#include "engine/text/TextLayout.h"

#include <algorithm>
#include <unordered_map>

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

struct Measured {
    std::vector<std::vector<int>> lines;  // indices into the shaped text
    std::vector<float> widths;
    std::vector<Shaped> shaped;
    float scale = 1, ascender = 0, descender = 0, lineHeight = 0;
    float width = 0, height = 0;
    int missing = 0;
};

float Advance(const Measured& m, int i) {
    const AtlasGlyph* g = m.shaped[static_cast<std::size_t>(i)].glyph;
    return g ? g->advance * m.scale : 0.0f;
}

float LineWidth(const Measured& m, const std::vector<int>& line) {
    std::size_t end = line.size();
    while (end > 0 && IsSpace(m.shaped[static_cast<std::size_t>(line[end - 1])].cp)) --end;
    float w = 0;
    for (std::size_t k = 0; k < end; ++k) w += Advance(m, line[k]);
    return w;
}

Measured Measure(FontLibrary& fonts, const std::u32string& text, const TextStyle& style, float size,
                 float boxWidth) {
    Measured m;
    const int sizeClass = FontLibrary::SizeClass(size, style.distanceField);
    m.scale = size / static_cast<float>(sizeClass);
    if (FontFace* primary = fonts.PrimaryFace(style.language, style.font)) {
        GlyphAtlas& a = fonts.Atlas(*primary, sizeClass, style.distanceField);
        m.ascender = a.ascender() * m.scale;
        m.descender = a.descender() * m.scale;
        m.lineHeight = a.lineHeight() * m.scale * style.lineSpacing;
    }
    std::unordered_map<char32_t, const AtlasGlyph*> seen;
    m.shaped.reserve(text.size());
    for (char32_t cp : text) {
        if (cp == U'\r') continue;
        if (cp == U'\t') cp = U' ';
        const AtlasGlyph* g = nullptr;
        if (cp != U'\n') {
            if (auto it = seen.find(cp); it != seen.end()) {
                g = it->second;
            } else {
                if (FontFace* f = fonts.FaceFor(cp, style.language, style.font))
                    g = fonts.Atlas(*f, sizeClass, style.distanceField).Get(cp);
                seen.emplace(cp, g);
            }
            if (!g) ++m.missing;
        }
        m.shaped.push_back({cp, g});
    }

    const bool wrap = style.wrap && boxWidth > 0;
    m.lines.emplace_back();
    float pen = 0;
    int breakAt = -1;  // index in the current line where a new line may start
    for (int i = 0; i < static_cast<int>(m.shaped.size()); ++i) {
        const char32_t cp = m.shaped[static_cast<std::size_t>(i)].cp;
        if (cp == U'\n') {
            m.lines.emplace_back();
            pen = 0;
            breakAt = -1;
            continue;
        }
        std::vector<int>& line = m.lines.back();
        const float adv = Advance(m, i);
        if (BreaksAnywhere(cp)) breakAt = static_cast<int>(line.size());
        if (wrap && !IsSpace(cp) && !line.empty() && pen + adv > boxWidth + 1e-3f) {
            const int at = breakAt > 0 ? breakAt : static_cast<int>(line.size());
            std::vector<int> rest(line.begin() + at, line.end());
            line.resize(static_cast<std::size_t>(at));
            while (!rest.empty() && IsSpace(m.shaped[static_cast<std::size_t>(rest.front())].cp)) rest.erase(rest.begin());
            m.lines.push_back(std::move(rest));
            pen = 0;
            for (int k : m.lines.back()) pen += Advance(m, k);
            breakAt = BreaksAnywhere(cp) ? static_cast<int>(m.lines.back().size()) : -1;
        }
        m.lines.back().push_back(i);
        pen += adv;
        if (IsSpace(cp) || BreaksAnywhere(cp)) breakAt = static_cast<int>(m.lines.back().size());
    }
    for (const auto& line : m.lines) {
        m.widths.push_back(LineWidth(m, line));
        m.width = std::max(m.width, m.widths.back());
    }
    m.height = m.ascender - m.descender + static_cast<float>(m.lines.size() - 1) * m.lineHeight;
    return m;
}

bool Fits(const Measured& m, Vec2 box) {
    return (box.x <= 0 || m.width <= box.x + 1e-3f) && (box.y <= 0 || m.height <= box.y + 1e-3f);
}

}  // namespace

TextLayout LayoutText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style, Vec2 box) {
    const std::u32string text = DecodeUtf8(utf8);
    float size = std::max(style.size, 0.01f);
    Measured m = Measure(fonts, text, style, size, box.x);
    if (style.autoShrink) {
        const float floor = std::clamp(style.minSize, 0.01f, size);
        for (int tries = 0; tries < 32 && !Fits(m, box) && size > floor; ++tries) {
            float ratio = 1.0f;
            if (box.x > 0 && m.width > box.x) ratio = std::min(ratio, box.x / m.width);
            if (box.y > 0 && m.height > box.y) ratio = std::min(ratio, box.y / m.height);
            size = std::max(floor, std::min(size * ratio, size - 0.5f));
            m = Measure(fonts, text, style, size, box.x);
        }
    }

    TextLayout out;
    out.size = size;
    out.missingGlyphs = m.missing;
    out.width = m.width;
    out.height = m.height;
    const float boxW = box.x > 0 ? box.x : m.width;
    const float boxH = box.y > 0 ? box.y : m.height;
    float top = boxH;
    if (style.alignV == TextAlignV::Middle) top = (boxH + m.height) * 0.5f;
    if (style.alignV == TextAlignV::Bottom) top = m.height;

    for (std::size_t j = 0; j < m.lines.size(); ++j) {
        TextLine line;
        line.width = m.widths[j];
        line.baseline = top - m.ascender - static_cast<float>(j) * m.lineHeight;
        if (style.alignH == TextAlignH::Center) line.left = (boxW - line.width) * 0.5f;
        if (style.alignH == TextAlignH::Right) line.left = boxW - line.width;
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        float pen = line.left;
        for (int i : m.lines[j]) {
            const AtlasGlyph* g = m.shaped[static_cast<std::size_t>(i)].glyph;
            if (!g) continue;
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
        line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
        out.lines.push_back(line);
    }
    return out;
}

}  // namespace engine
