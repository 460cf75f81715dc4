#include "engine/text/Labels.h"

#include "engine/object/GameObject.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
bool SameLook(const TextSettings& a, const TextSettings& b) {
    return a.text == b.text && a.alignH == b.alignH && a.alignV == b.alignV && a.autoShrink == b.autoShrink &&
           a.minSize == b.minSize && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing && a.font == b.font;
}
}  // namespace

const TextLayout& CachedTextLayout::Get(FontLibrary& fonts, const TextSettings& s, float size, Vec2 box,
                                        bool distanceField) {
    const int language = fonts.Resolve(s.language);
    if (valid_ && size == sizeKey_ && box == boxKey_ && language == languageKey_ && SameLook(s, key_))
        return layout_;
    TextStyle style;
    style.size = size;
    style.alignH = s.alignH;
    style.alignV = s.alignV;
    style.autoShrink = s.autoShrink;
    // The floor scales with the text, so a label keeps its proportions on every screen.
    style.minSize = s.size > 0 ? s.minSize * size / s.size : s.minSize;
    style.wrap = s.wrap;
    style.lineSpacing = s.lineSpacing;
    style.distanceField = distanceField;
    style.language = language;
    style.font = s.font;
    layout_ = LayoutText(fonts, s.text, style, box);
    key_ = s;
    sizeKey_ = size;
    boxKey_ = box;
    languageKey_ = language;
    valid_ = true;
    return layout_;
}

void TextLabelBase::Emit(const Rect& rect, Vec2 scale, UiEmit& out) {
    if (text.empty()) return;
    const TextLayout& l = cache_.Get(FontLibrary::Shared(), *this, size * scale.y, {rect.width, rect.height},
                                     distanceField_);
    for (const PlacedGlyph& g : l.glyphs) {
        UiQuad q;
        q.rect = Rect(rect.x + g.rect.x, rect.y + g.rect.y, g.rect.width, g.rect.height);
        q.uv = g.uv;
        q.color = color;
        q.texture = g.texture;
        out.Add(q);
    }
}

void WorldTextLabel::EmitWorld(std::vector<WorldQuad>& out) {
    if (text.empty()) return;
    const TextLayout& l = cache_.Get(FontLibrary::Shared(), *this, size, box, true);
    const float w = box.x > 0 ? box.x : l.width;
    const float h = box.y > 0 ? box.y : l.height;
    const Mat4& model = transform().localToWorld();
    const int layer = gameObject().layer();
    for (const PlacedGlyph& g : l.glyphs)
        out.push_back(WorldQuad{model, Rect(g.rect.x - 0.5f * w, g.rect.y - 0.5f * h, g.rect.width, g.rect.height),
                                g.uv, color, g.texture, layer});
}

void WorldTextLabel::OnEnabled() { UiSystem::Of(runtime()).Register(*this); }
void WorldTextLabel::OnDisabled() { UiSystem::Of(runtime()).Unregister(*this); }

}  // namespace engine
