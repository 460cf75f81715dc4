#pragma once
// Places the glyphs of a UTF-8 text in a box: lines at newlines (and at spaces or between
// CJK characters when wrapping), alignment, and optionally a smaller size until it fits.
// Units are whatever the caller's box is in: screen pixels for UI labels, local units for text
// in the world.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class FontLibrary;

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
    float size = 24.0f;  // the em, in box units
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool autoShrink = false;  // shrink (not below minSize) until the text fits the box
    float minSize = 8.0f;
    bool wrap = false;
    float lineSpacing = 1.0f;
    bool distanceField = false;
    // A size whose own atlas step lacks some of the text's glyphs draws from this step instead,
    // scaled, when it is set: a label keeps the step it was baked at while an animation scales
    // it, the screen turns or auto-shrink makes it smaller, and no frame renders a glyph.
    int heldSizeClass = 0;
    int language = -1;  // -1: the library's current language
    std::string font;   // a font key of fonts.json; empty: the language's own order
};

struct PlacedGlyph {
    Rect rect;  // in the box, origin at its bottom left
    Rect uv;
    const UiTexture* texture = nullptr;
    int line = 0;
};

struct TextLine {
    float left = 0;      // x of the line's start in the box
    float width = 0;     // advances, trailing spaces left out
    float baseline = 0;  // y in the box
    int firstGlyph = 0;
    int glyphCount = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float size = 0;        // the size used (smaller than asked when shrunk)
    int missingGlyphs = 0; // characters no font has: drawn as nothing
    float width = 0;       // the widest line
    float height = 0;      // ascender of the first line to descender of the last
};

// Into `out`, reusing its buffers: once the atlases hold the text's glyphs and the buffers have
// grown to it, laying out allocates nothing.
void LayoutText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style, Vec2 box, TextLayout& out);
TextLayout LayoutText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style, Vec2 box);

}  // namespace engine
