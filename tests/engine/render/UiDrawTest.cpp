// The UI as it reaches the window: filled bars cover only their part, both kinds of text label
// draw their two lines upright, each in its own band, and quads of every kind go out in one draw
// that keeps the UI's order.
#include <gtest/gtest.h>

#include "GlWindow.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/Harness.h"

using namespace engine;
using render_test::Near;

namespace {

GameObject& Element(Runtime& rt, const char* name, GameObject& canvas, Rect r) {
    GameObject& o = rt.CreateObject(name, &canvas.transform());
    UiRect& ui = o.Add<UiRect>();
    ui.Anchor({0, 0}, {r.x, r.y}, {r.width, r.height});
    return o;
}

}  // namespace

TEST(UiDraw, FilledBarsAndTwoLineLabelsReachTheWindow) {
    testing_support::Harness h;
    VR_REQUIRE_WINDOW(win, h.rt(), 320, 180);
    struct Bar {
        const char* name;
        Rect rect;
        FillDirection fill;
        bool fromEnd;
        Color color;
        Vec2 filled, empty;  // a pixel inside the drawn part, one in the part left out
    };
    const Bar bars[] = {
        {"Left quarter", {10, 10, 100, 20}, FillDirection::Horizontal, false, Color::Red(), {20, 20}, {60, 20}},
        {"Right quarter", {10, 40, 100, 20}, FillDirection::Horizontal, true, Color::Green(), {100, 50}, {60, 50}},
        {"Lower half", {10, 70, 40, 100}, FillDirection::Vertical, false, Color::Blue(), {30, 90}, {30, 150}},
    };
    h.LoadFixture([&](Runtime& rt) {
        GameObject& canvas = rt.CreateObject("Canvas");
        canvas.Add<Canvas>().scaleWithScreen = false;
        for (const Bar& b : bars) {
            Image& img = Element(rt, b.name, canvas, b.rect).Add<Image>();
            img.SetColor(b.color);
            img.SetFill(b.fill);
            img.SetFillFromEnd(b.fromEnd);
            img.SetFillAmount(b.fill == FillDirection::Vertical ? 0.5f : 0.25f);
        }
        TextLabelBase* labels[] = {&Element(rt, "Plain", canvas, {120, 10, 90, 160}).Add<Label>(),
                                   &Element(rt, "Field", canvas, {220, 10, 90, 160}).Add<DistanceFieldLabel>()};
        for (TextLabelBase* l : labels) {
            l->SetText("T\nT");
            l->SetSize(48);
            l->SetAlignH(TextAlignH::Center);
            l->SetLanguage(kEnglish);
        }
    });
    h.Step();
    const render_test::Picture pic = render_test::Grab(h.rt(), 320, 180);

    for (const Bar& b : bars) {
        const Color in = pic.At(static_cast<int>(b.filled.x), static_cast<int>(b.filled.y));
        const Color out = pic.At(static_cast<int>(b.empty.x), static_cast<int>(b.empty.y));
        EXPECT_TRUE(Near(in, b.color)) << b.name << " drawn part: " << in;
        EXPECT_TRUE(Near(out, Color::Black())) << b.name << " part left out: " << out;
    }

    // A "T" is wide at the top and narrow at the bottom: a glyph drawn upside down or from the
    // wrong place in its atlas fails the comparison.
    for (const char* name : {"Canvas/Plain", "Canvas/Field"}) {
        auto* label = dynamic_cast<TextLabelBase*>(h.rt().Find(name)->Get<UiGraphic>());
        const Rect box = h.rt().Find(name)->Get<UiRect>()->rect();
        const TextLayout& l = label->layout();
        ASSERT_EQ(l.glyphs.size(), 2u) << name;
        EXPECT_EQ(l.glyphs[0].line, 0);
        EXPECT_EQ(l.glyphs[1].line, 1);
        EXPECT_GT(l.glyphs[0].rect.y, l.glyphs[1].rect.yMax()) << name << ": the lines overlap";
        for (const PlacedGlyph& g : l.glyphs) {
            const Rect r(box.x + g.rect.x, box.y + g.rect.y, g.rect.width, g.rect.height);
            auto ink = [&](float from, float to) {  // bright pixels between two heights of the glyph
                int n = 0;
                for (int y = static_cast<int>(r.y + r.height * from); y < static_cast<int>(r.y + r.height * to); ++y)
                    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) n += pic.At(x, y).r > 0.5f;
                return n;
            };
            const int top = ink(0.7f, 1.0f), bottom = ink(0.0f, 0.3f);
            EXPECT_GT(top, 2 * bottom) << name << " line " << g.line << ": top " << top << ", bottom " << bottom;
            EXPECT_GT(bottom, 0) << name << " line " << g.line << ": the stem is missing";
        }
    }
}

// Solid, plain-textured and distance-field quads, each over the one before, and textures of
// different sizes: one draw for the whole screen, and every overlap shows the later quad.
TEST(UiDraw, QuadsOfEveryKindKeepTheirOrderInOneDraw) {
    testing_support::Harness h;
    VR_REQUIRE_WINDOW(win, h.rt(), 320, 180);
    auto texture = [](int id, int w, int hgt, bool field, bool leftHalfOnly) {
        UiTexture t;
        t.id = id;
        t.width = w;
        t.height = hgt;
        t.distanceField = field;
        t.version = 1;
        for (int y = 0; y < hgt; ++y)
            for (int x = 0; x < w; ++x) t.pixels.push_back(leftHalfOnly && x >= w / 2 ? 0 : 255);
        return t;
    };
    const UiTexture plain = texture(9001, 8, 8, false, false), field = texture(9002, 64, 64, true, false),
                    halves = texture(9003, 16, 4, false, true);
    struct Layer {
        const char* name;
        Rect rect;
        Color color;
        const UiTexture* texture;
    };
    const Layer layers[] = {
        {"Solid", {10, 10, 200, 120}, Color::Red(), nullptr},
        {"Plain", {40, 30, 200, 120}, Color::Green(), &plain},
        {"Field", {70, 50, 200, 120}, Color::Blue(), &field},
        {"Solid again", {100, 70, 200, 100}, Color::White(), nullptr},
        {"Left half", {130, 90, 120, 60}, Color(1, 1, 0), &halves},  // only its left half inked
        {"Clear", {0, 0, 320, 180}, Color(1, 0, 1, 0), nullptr},      // leaves no mark, is not sent
    };
    h.LoadFixture([&](Runtime& rt) {
        GameObject& canvas = rt.CreateObject("Canvas");
        canvas.Add<Canvas>().scaleWithScreen = false;
        for (const Layer& l : layers) {
            Image& img = Element(rt, l.name, canvas, l.rect).Add<Image>();
            img.SetColor(l.color);
            img.SetTexture(l.texture);
        }
    });
    h.Step();
    const render_test::Picture pic = render_test::Grab(h.rt(), 320, 180);
    const RenderStats& s = h.rt().EnsureSubsystem<Renderer>().stats();
    EXPECT_EQ(s.screenDrawCalls, 1);
    EXPECT_EQ(s.uiQuads, 5);

    struct Probe {
        int x, y;
        Color expected;
        const char* what;
    };
    const Probe probes[] = {
        {20, 20, Color::Red(), "the solid alone"},
        {50, 40, Color::Green(), "plain texture over the solid"},
        {80, 60, Color::Blue(), "distance field over the plain texture"},
        {110, 80, Color::White(), "solid over the distance field"},
        {150, 120, Color(1, 1, 0), "the inked half of the small texture"},
        {230, 120, Color::White(), "its clear half shows what is below"},
        {300, 170, Color::Black(), "nothing there"},
    };
    for (const Probe& p : probes) {
        const Color c = pic.At(p.x, p.y);
        EXPECT_TRUE(Near(c, p.expected)) << p.what << ": " << c;
    }
}
