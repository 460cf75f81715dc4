/*
 * Builds the hub's controls as trees of engine objects and draws their rounded panels. The larger
 * builders start from an element or a fill, put a panel on it, then add controls and child
 * objects, so one object holds both the look and the input. Panels are emitted as plain quads plus
 * quarters of one shared disc mask. Stacked lists and switch knobs are recomputed every late frame
 * from current state, so callers need not notify them, while one-of-many choice runs through the
 * toggles' value bindings.
 */
#include "home/Widgets.h"

#include <algorithm>
#include <cmath>

#include "core/GameSettings.h"
#include "core/Localize.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"

namespace home {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;

namespace {

// A disc with a soft edge: the corners of every rounded panel are quarters of it.
const engine::UiTexture& Disc() {
    // Built on the first call and kept for the run, so the address EmitRounded hands to the quads
    // stays valid.
    static const engine::UiTexture disc = [] {
        engine::UiTexture t;
        constexpr int n = 64;
        t.id = 0x0D15C;
        t.width = t.height = n;
        t.pixels.resize(n * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Measured from pixel centres: columns 0 and 63 lie at -31.5 and +31.5, so the
                // four quarters mirror each other exactly.
                const float dx = static_cast<float>(x) + 0.5f - n / 2.0f, dy = static_cast<float>(y) + 0.5f - n / 2.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Full up to a distance of 31, nothing from 32 on, a ramp between: pixel (63, 32)
                // is about 31.504 out and stores 126.
                const float cover = std::clamp(n / 2.0f - d, 0.0f, 1.0f);
                t.pixels[static_cast<std::size_t>(y * n + x)] = static_cast<uint8_t>(cover * 255.0f + 0.5f);
            }
        t.version = 1;
        return t;
    }();
    return disc;
}

void EmitRounded(const Rect& r, float radius, Color color, engine::UiEmit& out) {
    // Capped at half the shorter side so the corners cannot overlap: a 100 by 20 panel asking for
    // 22 gets 10 and becomes a pill.
    const float k = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    if (k <= 0.5f) {
        out.Add(engine::UiQuad{r, Rect(0, 0, 1, 1), color, nullptr});
        return;
    }
    // The seven pieces meet without overlapping, so a translucent colour is not blended twice. A
    // 100 by 60 panel with k = 16 gives a 68 by 60 middle, two 16 by 28 sides and four 16 by 16
    // corners.
    const engine::UiTexture* disc = &Disc();
    // Middle column, then the two side columns between the corners.
    out.Add({Rect(r.x + k, r.y, r.width - 2 * k, r.height), Rect(0, 0, 1, 1), color, nullptr});
    out.Add({Rect(r.x, r.y + k, k, r.height - 2 * k), Rect(0, 0, 1, 1), color, nullptr});
    out.Add({Rect(r.xMax() - k, r.y + k, k, r.height - 2 * k), Rect(0, 0, 1, 1), color, nullptr});
    out.Add({Rect(r.x, r.y, k, k), Rect(0.0f, 0.0f, 0.5f, 0.5f), color, disc});
    out.Add({Rect(r.xMax() - k, r.y, k, k), Rect(0.5f, 0.0f, 0.5f, 0.5f), color, disc});
    out.Add({Rect(r.x, r.yMax() - k, k, k), Rect(0.0f, 0.5f, 0.5f, 0.5f), color, disc});
    out.Add({Rect(r.xMax() - k, r.yMax() - k, k, k), Rect(0.5f, 0.5f, 0.5f, 0.5f), color, disc});
}

// Moves a switch's knob to the side that shows its value.
class SwitchLook : public engine::Behaviour {
public:
    engine::Toggle* toggle = nullptr;
    engine::UiRect* knob = nullptr;
    float travel = 0.0f;
    void OnLateFrame() override {
        if (toggle && knob) knob->SetOffset({toggle->isOn() ? travel : -travel, knob->offset().y});
    }
};

}  // namespace

void RoundedImage::Emit(const Rect& rect, Vec2 scale, engine::UiEmit& out) {
    const float k = radius_ * scale.x;
    if (shadow_) {
        const float d = 4.0f * scale.y;
        // At scale 1 the shadow reaches 2 past both sides and 6 past the low y edge, and stops 2
        // short of the high one. Its alpha follows the panel's, so both fade together.
        EmitRounded(Rect(rect.x - d * 0.5f, rect.y - d * 1.5f, rect.width + d, rect.height + d), k + d * 0.5f,
                    Color(0, 0, 0, 0.28f * color().a), out);
    }
    EmitRounded(rect, k, color(), out);
}

void VerticalStack::OnLateFrame() {
    float y = -top;
    for (engine::Transform* t : transform().children()) {
        GameObject& child = t->gameObject();
        engine::UiRect* r = child.Get<engine::UiRect>();
        // Hidden children take no space, so the list closes up on the next late frame.
        if (!child.IsActive() || !r) continue;
        r->SetAnchorMin({0.5f, 1.0f});
        r->SetAnchorMax({0.5f, 1.0f});
        r->SetPivot({0.5f, 1.0f});
        // Only x is the child's own; a y set elsewhere is overwritten here. With top 0 and spacing
        // 12, children 50 and 30 high land at 0 and -62.
        r->SetOffset({r->offset().x, y});
        y -= r->size().y + spacing;
    }
}

void MakeExclusive(const std::vector<engine::Toggle*>& toggles) {
    for (engine::Toggle* t : toggles) {
        // Each binding holds its own copy of the list, but the toggles are raw pointers and must
        // outlive the bindings.
        t->AddValueBinding([t, toggles](bool on) {
            if (on) {
                for (engine::Toggle* other : toggles)
                    if (other != t && other->isOn()) other->SetIsOn(false);
                return;
            }
            // The chosen one cannot be switched off by pressing it again.
            const bool anyOn = std::any_of(toggles.begin(), toggles.end(), [](engine::Toggle* o) { return o->isOn(); });
            // Set without notifying, so the bindings do not run again from inside this one. A
            // toggle that is inactive or disabled may stay off.
            if (!anyOn && t->isActiveAndEnabled()) t->SetIsOnWithoutNotify(true);
        });
    }
}

// --- Builder helpers ------------------------------------------------------------------------

int Ui::NumberOf(std::string_view key) {
    const int n = core::GameSettings::Default().NumberOf(key);
    // A missing key is only logged; the negative number still goes back to the caller.
    if (n < 0) engine::Runtime::Current().log().Error("The hub asks for a text the table lacks: " + std::string(key));
    return n;
}

GameObject& Ui::Element(engine::Transform& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject& o = rt_.CreateObject(std::move(name), &parent);
    o.Add<engine::UiRect>().Anchor(anchor, offset, size);
    return o;
}

GameObject& Ui::Fill(engine::Transform& parent, std::string name, float inset) {
    GameObject& o = rt_.CreateObject(std::move(name), &parent);
    o.Add<engine::UiRect>().Stretch(inset);
    return o;
}

RoundedImage& Ui::Panel(GameObject& o, Color color, float radius, bool shadow) {
    auto& img = o.Add<RoundedImage>();
    img.SetColor(color);
    img.SetRadius(radius);
    img.SetShadow(shadow);
    return img;
}

namespace {
void Style(engine::Label& l, const TextStyleSpec& s) {
    l.SetSize(s.size);
    l.SetColor(s.color);
    l.SetAlignH(s.alignH);
    l.SetAlignV(s.alignV);
    l.SetWrap(s.wrap);
    l.SetAutoShrink(true);
    // The floor must not exceed the size itself: 22 may shrink to 10, while 8 stays at 8.
    l.SetMinSize(std::min(10.0f, s.size));
}
}  // namespace

engine::Label& Ui::Text(GameObject& o, std::string_view key, const TextStyleSpec& style) {
    auto& l = o.Add<engine::Label>();
    Style(l, style);
    auto& loc = o.Add<core::LocalizeText>();
    loc.TextNumber = NumberOf(key);
    loc.TextView = &l;
    return l;
}

engine::Label& Ui::Plain(GameObject& o, std::string text, const TextStyleSpec& style) {
    auto& l = o.Add<engine::Label>();
    Style(l, style);
    l.SetText(std::move(text));
    return l;
}

engine::Button& Ui::Button(engine::Transform& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size,
                           Color color, std::string_view key, std::function<void()> onPress, float textSize) {
    GameObject& o = Element(parent, std::move(name), anchor, offset, size);
    // Low buttons get fully round ends and tall ones stop at 22: height 40 gives 20, height 60
    // gives 22.
    Panel(o, color, std::min(size.y * 0.5f, 22.0f), true);
    auto& b = o.Add<engine::Button>();
    if (onPress) b.AddPressBinding(std::move(onPress));
    if (!key.empty()) {
        GameObject& caption = Fill(o.transform(), "Caption", 6.0f);
        Text(caption, key, {textSize, Color::White()});
    }
    return b;
}

GameObject& Ui::Dialog(engine::Transform& parent, std::string name, Vec2 cardSize, GameObject** dialogOut) {
    GameObject& dialog = Fill(parent, std::move(name));
    auto& dim = dialog.Add<engine::Image>();
    dim.SetColor(Color(0.02f, 0.03f, 0.08f, 0.72f));
    dialog.Add<engine::Button>();  // a press on the backdrop does nothing, and nothing behind it
    GameObject& card = Element(dialog.transform(), "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, cardSize);
    Panel(card, Color::FromHex(0x222B4A), 26.0f, true);
    // Callers put content on the returned card but show and hide the object given through
    // dialogOut, which may be null.
    dialog.SetActive(false);
    if (dialogOut) *dialogOut = &dialog;
    return card;
}

engine::Toggle& Ui::Switch(engine::Transform& parent, std::string name, Vec2 anchor, Vec2 offset) {
    const Vec2 size{76.0f, 40.0f};
    GameObject& o = Element(parent, std::move(name), anchor, offset, size);
    Panel(o, Color::FromHex(0x4A5275), 20.0f);
    auto& toggle = o.Add<engine::Toggle>();
    GameObject& on = Fill(o.transform(), "On");
    auto& onLook = Panel(on, Color::FromHex(0x3DBE7A), 20.0f);
    // Neither the fill nor the knob takes touches, so a press reaches the track, whose object
    // holds the toggle.
    onLook.SetRaycastTarget(false);
    toggle.checkmark = &onLook;
    GameObject& knob = Element(o.transform(), "Knob", {0.5f, 0.5f}, {0.0f, 0.0f}, {32.0f, 32.0f});
    Panel(knob, Color::White(), 16.0f).SetRaycastTarget(false);
    auto& look = o.Add<SwitchLook>();
    look.toggle = &toggle;
    look.knob = knob.Get<engine::UiRect>();
    // (76 - 40) / 2 = 18 either side of the centre; the 32 wide knob then stops 4 short of the
    // track's end.
    look.travel = (size.x - 40.0f) * 0.5f;
    return toggle;
}

engine::Toggle& Ui::Choice(engine::Transform& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size,
                           std::string caption) {
    GameObject& o = Element(parent, std::move(name), anchor, offset, size);
    Panel(o, Color::FromHex(0x2E3860), 14.0f);
    auto& toggle = o.Add<engine::Toggle>();
    GameObject& ring = Element(o.transform(), "Mark", {0.0f, 0.5f}, {16.0f, 0.0f}, {24.0f, 24.0f});
    ring.Get<engine::UiRect>()->SetPivot({0.0f, 0.5f});
    Panel(ring, Color::FromHex(0x8690B8), 12.0f).SetRaycastTarget(false);
    GameObject& dot = Fill(ring.transform(), "Check", 5.0f);
    auto& dotLook = Panel(dot, Color::FromHex(0x3DBE7A), 7.0f);
    dotLook.SetRaycastTarget(false);
    toggle.checkmark = &dotLook;
    // The mark spans 16 to 40, so the caption starts 12 after it and ends 8 before the right edge.
    GameObject& label = Element(o.transform(), "Caption", {0.0f, 0.5f}, {52.0f, 0.0f}, {size.x - 60.0f, size.y});
    label.Get<engine::UiRect>()->SetPivot({0.0f, 0.5f});
    Plain(label, std::move(caption), {20.0f, Color::White(), engine::TextAlignH::Left});
    return toggle;
}

}  // namespace home
