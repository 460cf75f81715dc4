#include "engine/text/Labels.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Shared.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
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
    // Plain glyphs are sharp at one step: the label stays on the last step that held its text.
    if (!distanceField) {
        const int step = FontLibrary::SizeClass(size, false);
        if (heldStep_ == 0 || fonts.Holds(s.text, language, s.font, step, false)) heldStep_ = step;
        style.heldSizeClass = heldStep_;
    }
    LayoutText(fonts, s.text, style, box, layout_);
    key_ = s;
    sizeKey_ = size;
    boxKey_ = box;
    languageKey_ = language;
    valid_ = true;
    return layout_;
}

void CachedTextLayout::Reserve(std::string_view text, bool wrap, std::size_t room) {
    std::size_t codePoints = 0, newlines = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (NextCodePoint(text, at) == U'\n') ++newlines;
        ++codePoints;
    }
    codePoints = std::max(codePoints, room);  // a byte is at most a code point
    // A wrapped text may break after every character; one of `room` bytes may be all newlines.
    const std::size_t lines = (wrap ? codePoints : std::max(newlines, room)) + 1;
    if (layout_.glyphs.capacity() < codePoints) layout_.glyphs.reserve(codePoints);
    if (layout_.lines.capacity() < lines) layout_.lines.reserve(lines);
    if (key_.text.capacity() < std::max(text.size(), room)) key_.text.reserve(std::max(text.size(), room));
}

void TextFields::SetText(std::string_view text) {
    if (settings_.text == text) return;
    settings_.text.assign(text);  // within the string's room: no allocation
    TextChanged();
}

void TextFields::SetFont(std::string_view font) {
    if (settings_.font == font) return;
    settings_.font.assign(font);
    TextChanged();
}

void TextLabelBase::Emit(const Rect& rect, Vec2 scale, UiEmit& out) {
    if (text().empty()) return;
    const TextLayout& l = cache_.Get(FontLibrary::Shared(), textSettings(), size() * scale.y, {rect.width, rect.height},
                                     distanceField_);
    for (const PlacedGlyph& g : l.glyphs) {
        UiQuad q;
        q.rect = Rect(rect.x + g.rect.x, rect.y + g.rect.y, g.rect.width, g.rect.height);
        q.uv = g.uv;
        q.color = color();
        q.texture = g.texture;
        out.Add(q);
    }
}

void WorldTextLabel::EmitWorld(std::vector<WorldQuad>& out) {
    if (text().empty()) return;
    const TextLayout& l = cache_.Get(FontLibrary::Shared(), textSettings(), size(), box, true);
    const float w = box.x > 0 ? box.x : l.width;
    const float h = box.y > 0 ? box.y : l.height;
    const Mat4& model = transform().localToWorld();
    const int layer = gameObject().layer();
    for (const PlacedGlyph& g : l.glyphs)
        out.push_back(WorldQuad{model, Rect(g.rect.x - 0.5f * w, g.rect.y - 0.5f * h, g.rect.width, g.rect.height),
                                g.uv, color, g.texture, layer});
}

namespace {

// The size class a plain label draws from on this screen: its size at the scale the UI lays it
// out with (the outermost canvas's, times the scales of the elements down to it).
int PlainSizeClass(Runtime& runtime, TextLabelBase& label) {
    float scale = 1.0f, belowCanvas = 1.0f;
    Canvas* canvas = nullptr;
    for (Transform* t = &label.transform(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject().Get<Canvas>()) {
            canvas = c;
            belowCanvas = scale;
        }
        if (t->gameObject().Get<UiRect>()) scale *= t->localScale().y;
    }
    if (canvas && canvas->space == CanvasSpace::Screen)
        belowCanvas *= canvas->ScaleFor(static_cast<float>(runtime.screen().width()),
                                        static_cast<float>(runtime.screen().height()));
    return FontLibrary::SizeClass(label.size() * belowCanvas, false);
}

// Numbers that change in play ("Gems: 120", timers) draw any digit where one was at first.
constexpr std::string_view kNumberGlyphs = "0123456789+-:/.,%x ";
// Messages put together in play ("LEVEL 3", "LEVEL COMPLETES") with the numbers, in the
// distance-field atlas that serves every size.
constexpr std::string_view kCapitals = "!?ABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct SceneBake {
    Runtime& runtime;
    FontLibrary& fonts;
    int language;  // the language localized texts are filled in; -1: none yet
    bool later;    // queued for FontLibrary::BakeQueued instead of rendered now
    std::vector<std::pair<int, std::string>> messageFonts;  // language and font with kCapitals baked

    void Bake(std::string_view text, int lang, std::string_view font, int sizeClass, bool distanceField) {
        if (later) fonts.BakeLater(text, lang, font, sizeClass, distanceField);
        else fonts.Bake(text, lang, font, sizeClass, distanceField);
    }

    // Into the atlas the component draws from, when it is a text component.
    void Label(Component& c, std::string_view text, int language, std::string_view font) {
        int sizeClass = FontLibrary::kDistanceFieldSize;
        bool distanceField = true;
        if (auto* label = As<TextLabelBase>(&c)) {
            label->MakeRoomFor(text);
            distanceField = label->distanceField();
            if (!distanceField) {
                sizeClass = PlainSizeClass(runtime, *label);
                if (!later) label->BakedAt(sizeClass);
            }
        } else if (auto* world = As<WorldTextLabel>(&c)) {
            world->MakeRoomFor(text);
        } else {
            return;
        }
        Bake(text, language, font, sizeClass, distanceField);
        if (text.find_first_of("0123456789") != std::string_view::npos)
            Bake(kNumberGlyphs, language, font, sizeClass, distanceField);
        if (!distanceField) return;
        std::pair<int, std::string> messageFont{fonts.Resolve(language), font};
        if (std::find(messageFonts.begin(), messageFonts.end(), messageFont) != messageFonts.end()) return;
        messageFonts.push_back(std::move(messageFont));
        Bake(kNumberGlyphs, language, font, sizeClass, true);
        Bake(kCapitals, language, font, sizeClass, true);
    }

    void Object(GameObject& o) {
        for (const auto& c : o.components()) {
            // A label's own text is in the language shown, baked already when baking ahead.
            if (auto* fields = As<TextFields>(c.get()); fields && !later)
                Label(*c, fields->text(), fields->language(), fields->font());
            if (auto* filler = As<FillsText>(c.get()); filler && language >= 0)
                if (Behaviour* label = filler->filledLabel()) {
                    const auto [text, font] = filler->textIn(language);
                    Label(*label, text, language, font);
                }
        }
        for (Transform* child : o.transform().children()) Object(child->gameObject());
    }
};

}  // namespace

void BakeSceneText(Runtime& runtime) {
    FontLibrary::Shared().KeepMemoryAhead();
    SceneBake bake{runtime, FontLibrary::Shared(), FontLibrary::Shared().shownLanguage(), false, {}};
    for (GameObject* root : runtime.Roots()) bake.Object(*root);
}

void BakeText(Runtime& runtime, GameObject& root) {
    SceneBake bake{runtime, FontLibrary::Shared(), FontLibrary::Shared().shownLanguage(), false, {}};
    bake.Object(root);
}

namespace {

// The other languages' glyphs, queued when the scene starts and baked a little each frame while
// it shows their choices.
struct LaterLanguages {
    int scene = 0;  // the scene they were queued for
    std::array<Ref<GameObject>, 4> choices{};
};
Shared<LaterLanguages> laterLanguages;
constexpr double kQueuedSecondsPerFrame = 0.1e-3;

// The state for the active scene: what was queued for another scene is forgotten.
LaterLanguages& LaterFor(Runtime& runtime) {
    LaterLanguages& l = laterLanguages;
    if (l.scene != runtime.activeSceneId()) {
        l = LaterLanguages{runtime.activeSceneId()};
        FontLibrary::Shared().DropQueued();
    }
    return l;
}

}  // namespace

void BakeOtherLanguagesWhileShown(Runtime& runtime, std::initializer_list<GameObject*> choices) {
    FontLibrary& fonts = FontLibrary::Shared();
    LaterLanguages& l = LaterFor(runtime);
    for (int language = 0; language < fonts.languageCount(); ++language) {
        if (language == fonts.shownLanguage()) continue;
        SceneBake bake{runtime, fonts, language, true, {}};
        for (GameObject* root : runtime.Roots()) bake.Object(*root);
    }
    std::size_t i = 0;
    for (GameObject* o : choices)
        if (o && i < l.choices.size()) l.choices[i++].Set(o);
}

void BakeQueuedText(Runtime& runtime) {
    LaterLanguages& l = LaterFor(runtime);
    for (const Ref<GameObject>& shown : l.choices)
        if (GameObject* o = shown.Get(); o && o->IsActiveInTree()) {
            FontLibrary::Shared().BakeQueued(kQueuedSecondsPerFrame);
            return;
        }
}

void WorldTextLabel::OnEnabled() { UiSystem::Of(runtime()).Register(*this); }
void WorldTextLabel::OnDisabled() { UiSystem::Of(runtime()).Unregister(*this); }

}  // namespace engine
