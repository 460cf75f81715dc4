#pragma once
// Text components. Label draws plain glyphs sharp at its size; DistanceFieldLabel draws from a
// distance-field atlas (one atlas for every size, crisp when scaled); WorldTextLabel places
// distance-field text in the 3D scene (scores over targets, signs). All can be read by scripts.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Interact.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class FontLibrary;
class GameObject;
class Runtime;

// What the text components share: the text, its look and a layout redone only on change.
struct TextSettings {
    std::string text;
    float size = 24.0f;  // reference pixels for UI labels, local units for world text
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool autoShrink = false;
    float minSize = 8.0f;
    bool wrap = false;
    float lineSpacing = 1.0f;
    int language = -1;  // -1: the library's current language
    std::string font;   // a key of fonts.json; empty: the language's fonts
};

class CachedTextLayout {
public:
    const TextLayout& Get(FontLibrary& fonts, const TextSettings& s, float size, Vec2 box, bool distanceField);
    const TextLayout& last() const { return layout_; }
    // Plain glyphs are drawn from this atlas step until the step of the size drawn holds the text.
    void Hold(int sizeClass) { heldStep_ = sizeClass; }
    // Room for laying out `text`, and any text of up to `room` bytes, made when the scene is
    // built so its first layout in play allocates nothing.
    void Reserve(std::string_view text, bool wrap, std::size_t room);

private:
    TextSettings key_;
    float sizeKey_ = -1.0f;
    Vec2 boxKey_;
    int languageKey_ = -2;
    bool valid_ = false;
    int heldStep_ = 0;  // the plain atlas step drawn from (see TextStyle::heldSizeClass)
    TextLayout layout_;
};

// The text and its look behind setters, so a label on a canvas hears of every change.
class TextFields {
public:
    virtual ~TextFields() = default;
    const TextSettings& textSettings() const { return settings_; }

    const std::string& text() const { return settings_.text; }
    void SetText(std::string_view text);
    // Room for a text of that many bytes, so setting it in play allocates nothing.
    void ReserveText(std::size_t bytes) { settings_.text.reserve(bytes); }
    float size() const { return settings_.size; }
    void SetSize(float size) { Set(settings_.size, size); }
    TextAlignH alignH() const { return settings_.alignH; }
    void SetAlignH(TextAlignH a) { Set(settings_.alignH, a); }
    TextAlignV alignV() const { return settings_.alignV; }
    void SetAlignV(TextAlignV a) { Set(settings_.alignV, a); }
    bool autoShrink() const { return settings_.autoShrink; }
    void SetAutoShrink(bool on) { Set(settings_.autoShrink, on); }
    float minSize() const { return settings_.minSize; }
    void SetMinSize(float size) { Set(settings_.minSize, size); }
    bool wrap() const { return settings_.wrap; }
    void SetWrap(bool on) { Set(settings_.wrap, on); }
    float lineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float spacing) { Set(settings_.lineSpacing, spacing); }
    int language() const { return settings_.language; }
    void SetLanguage(int language) { Set(settings_.language, language); }
    const std::string& font() const { return settings_.font; }
    void SetFont(std::string_view font);

protected:
    // After any change to the text or its look.
    virtual void TextChanged() {}

private:
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        TextChanged();
    }
    TextSettings settings_;
};

class TextLabelBase : public UiGraphic, public ShowsText, public TextFields {
public:
    std::string shownText() const override { return text(); }
    void Emit(const Rect& rect, Vec2 scale, UiEmit& out) override;
    // The layout of the last frame drawn (screen pixels, from the label's bottom left).
    const TextLayout& layout() const { return cache_.last(); }
    bool distanceField() const { return distanceField_; }
    // The step a plain label's texts were baked at: it draws from there, scaled, when an animation
    // or auto-shrink takes it to a step its text is not baked in.
    void BakedAt(int sizeClass) { cache_.Hold(sizeClass); }
    // Room for this text and for any its own text's room holds (a number set in play).
    void MakeRoomFor(std::string_view text) {
        ReserveText(text.size());
        cache_.Reserve(text, wrap(), this->text().capacity());
    }

protected:
    explicit TextLabelBase(bool distanceField) : UiGraphic(false), distanceField_(distanceField) {}
    void TextChanged() override { Changed(); }

private:
    bool distanceField_;
    CachedTextLayout cache_;
};

class Label : public TextLabelBase {
public:
    Label() : TextLabelBase(false) {}
};

class DistanceFieldLabel : public TextLabelBase {
public:
    DistanceFieldLabel() : TextLabelBase(true) {}
};

// Text in the scene, centred on its object in the object's xy plane, read from -z.
class WorldTextLabel : public Behaviour, public ShowsText, public TextFields {
public:
    Color color = Color::White();
    Vec2 box;  // local units; 0: as large as the text

    WorldTextLabel() {
        SetSize(0.25f);
        SetAlignH(TextAlignH::Center);
        SetAlignV(TextAlignV::Middle);
    }
    std::string shownText() const override { return text(); }
    const TextLayout& layout() const { return cache_.last(); }

    void EmitWorld(std::vector<WorldQuad>& out);
    void MakeRoomFor(std::string_view text) {
        ReserveText(text.size());
        cache_.Reserve(text, wrap(), this->text().capacity());
    }
    void OnEnabled() override;
    void OnDisabled() override;

private:
    CachedTextLayout cache_;
};

// Puts text into a label when its object turns on (a localized text). Scenes bake what it will
// put there while it is still off.
class FillsText {
public:
    virtual ~FillsText() = default;
    // The label it fills: a Label, DistanceFieldLabel or WorldTextLabel; null when none.
    virtual Behaviour* filledLabel() const = 0;
    // What it puts there in a language: the text and the font key.
    virtual std::pair<std::string_view, std::string_view> textIn(int language) const = 0;
};

// Renders the glyphs the text components of the scene and of the kept objects may show, on or
// off, into the atlases they draw from: each label's text (every digit where it shows one), what
// fills it in the language shown (FontLibrary::ShowLanguage), and capitals and digits for
// messages made in play. Run before a scene's first frame and when the language changes.
void BakeSceneText(Runtime& runtime);
// The same for one tree made in play (an overlay, a panel), before a frame lays it out.
void BakeText(Runtime& runtime, GameObject& root);
// Queues what BakeSceneText would render in each language but the one shown, to be baked a little
// each frame while one of the objects offering the languages (a language dialog, a settings
// panel) is on: the frame that picks one renders next to none. For the active scene only.
void BakeOtherLanguagesWhileShown(Runtime& runtime, std::initializer_list<GameObject*> choices);
// A frame's share of that: the UI runs it each frame.
void BakeQueuedText(Runtime& runtime);

}  // namespace engine
