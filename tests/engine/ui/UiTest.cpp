/*
 * Tests how UI elements are placed, touched and turned into quads. Each test but one builds its
 * objects under a canvas during the fixture load, steps a frame to lay them out, and only then
 * reads rectangles, taps the screen or looks at the UI frame. Rectangles are in screen pixels with
 * y pointing up, except on a world canvas, where they are in canvas units around the object.
 * Bindings write to locals declared before the scene, so that those outlive it. The last test
 * makes many changes to one scene and compares the kept result with a fresh layout after each.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/object/Interact.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// A portrait canvas on a 540 x 960 screen: one reference pixel is one screen pixel.
struct UiScene {
    testing_support::Harness h;
    GameObject* root = nullptr;

    // build runs inside the fixture load, after the canvas exists and before the first layout, so
    // what it sets, the screen size included, already counts in that layout. It also gets the
    // runtime, for objects outside this canvas.
    explicit UiScene(const std::function<void(Runtime&, GameObject&)>& build) {
        h.LoadFixture([&](Runtime& rt) {
            GameObject& c = rt.CreateObject("Canvas");
            c.Add<Canvas>();
            root = &c;
            build(rt, c);
        });
        h.Step();  // the first layout
    }
    // Inactive objects are found as well, which the tests use to switch them on. The callers here
    // use the result without a null check, so a path must name an object that exists.
    GameObject* Find(const char* path) { return h.rt().Find(path); }
    Rect RectOf(const char* path) { return Find(path)->Get<UiRect>()->rect(); }
    void Tap(Vec2 p) {
        h.input().SetFingerDown(p);
        h.Step();
        h.input().SetFingerUp();
        h.Step();
    }
};

// Anchor also moves the pivot to the anchor point, here the parent's lower left corner, so
// SetPivot has to come after it. With the pivot in the middle, the offset names the centre: {270,
// 480} with size {200, 300} covers x 170 to 370 and y 330 to 630.
GameObject& Element(Runtime& rt, const char* name, GameObject& parent, Vec2 centre, Vec2 size) {
    GameObject& o = rt.CreateObject(name, &parent.transform());
    UiRect& r = o.Add<UiRect>();
    r.Anchor({0, 0}, centre, size);
    r.SetPivot({0.5f, 0.5f});
    return o;
}

// An Image gives the element a quad and makes it a touch target; a bare Element only has a place,
// which is enough for a layout row.
GameObject& ImageElement(Runtime& rt, const char* name, GameObject& parent, Vec2 centre, Vec2 size) {
    GameObject& o = Element(rt, name, parent, centre, size);
    o.Add<Image>();
    return o;
}

}  // namespace

TEST(UiRectTest, AnchorsPivotAndCanvasScalePlaceElements) {
    struct Case {
        const char* what;
        // size is added to the span between the anchors: with both anchors at one point it is the
        // element's own size, and with stretched anchors a negative size is an inset. offset moves
        // the pivot away from the anchors.
        Vec2 anchorMin, anchorMax, pivot, offset, size;
        Rect expected;  // on a 1080 x 1920 screen: two screen pixels per reference pixel
    };
    // In the first case the anchor is the screen's middle, 540 across and 960 up, and taking off
    // half of 200 x 100 gives 440, 910. In the second, the offset takes 20 and 40 from the corner
    // 1080, 1920 and the size takes 200 and 100, leaving 860, 1780. In the third, 540 - 40
    // reference pixels make 1000 screen pixels, centred with 40 left on each side.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {440, 910, 200, 100}},
        {"top right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {860, 1780, 200, 100}},
        {"stretched with an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {40, 40, 1000, 1840}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 80}, {0, 60, 1080, 160}},
    };
    for (const Case& c : cases) {
        UiScene s([&](Runtime& rt, GameObject& canvas) {
            rt.screen().SetSize(1080, 1920);
            GameObject& o = rt.CreateObject("E", &canvas.transform());
            UiRect& r = o.Add<UiRect>();
            r.SetAnchorMin(c.anchorMin);
            r.SetAnchorMax(c.anchorMax);
            r.SetPivot(c.pivot);
            r.SetOffset(c.offset);
            r.SetSize(c.size);
        });
        EXPECT_EQ(s.RectOf("Canvas/E"), c.expected) << c.what;
    }
}

TEST(UiRectTest, ParentScaleShrinksChildrenAboutThePivot) {
    UiScene s([](Runtime& rt, GameObject& canvas) {
        GameObject& card = Element(rt, "Card", canvas, {270, 480}, {200, 300});
        card.transform().SetLocalScale({0.5f, 0.5f, 1});
        GameObject& play = rt.CreateObject("Play", &card.transform());
        play.Add<UiRect>().Anchor({0.5f, 0}, {0, 20}, {100, 40});
    });
    // Scaling keeps the pivot, here the card's centre, in place: 200 x 300 at half size is 100 x
    // 150, and 270 - 50 and 480 - 75 give the corner.
    EXPECT_EQ(s.RectOf("Canvas/Card"), Rect(220, 405, 100, 150));
    // 20 reference pixels above the card's bottom edge, at half size.
    EXPECT_EQ(s.RectOf("Canvas/Card/Play"), Rect(245, 415, 50, 20));
}

TEST(UiClickTest, TouchOnToggleFlipsItAndFiresOncePerChange) {
    std::vector<bool> seen;
    UiScene s([&](Runtime& rt, GameObject& canvas) {
        GameObject& t = ImageElement(rt, "Sound", canvas, {270, 300}, {120, 60});
        t.Add<Toggle>().AddValueBinding([&](bool on) { seen.push_back(on); });
    });
    Toggle* toggle = s.Find("Canvas/Sound")->Get<Toggle>();
    const Vec2 centre = s.RectOf("Canvas/Sound").Center();

    s.h.input().SetFingerDown(centre);
    s.h.Step(5);  // a held finger is one click, not one per frame
    s.h.input().SetFingerUp();
    s.h.Step();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(seen, std::vector<bool>{true});

    s.Tap(centre);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // Sets the value silently, so that the next call finds it already true; only a change of value
    // runs the binding there.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);  // no change, no call
    EXPECT_EQ(seen.size(), 2u);

    s.Tap({10, 10});  // off the toggle
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(seen.size(), 2u);
}

TEST(UiClickTest, ScriptedPressTakesTheSamePathAsATouch) {
    int changes = 0;
    UiScene s([&](Runtime& rt, GameObject& canvas) {
        GameObject& t = ImageElement(rt, "Music", canvas, {270, 300}, {120, 60});
        t.Add<Toggle>().AddValueBinding([&](bool) { ++changes; });
        GameObject& b = ImageElement(rt, "Locked", canvas, {270, 600}, {120, 60});
        b.Add<Button>().interactable = false;
    });
    // As the automation script does it: the first Pressable on the object.
    auto pressable = [&](const char* path) {
        // Goes through the components in their stored order and takes the first one that can be
        // pressed. The rectangle and the image, added before the control, fail the cast and are
        // passed over.
        for (const auto& c : s.Find(path)->components())
            if (auto* p = dynamic_cast<Pressable*>(c.get())) return p;
        // The cast gives both returns the same type; a bare nullptr has a type of its own, and the
        // lambda's return type could not be deduced.
        return static_cast<Pressable*>(nullptr);
    };
    ASSERT_TRUE(pressable("Canvas/Music")->Press());
    EXPECT_TRUE(s.Find("Canvas/Music")->Get<Toggle>()->isOn());
    EXPECT_EQ(changes, 1);

    // Press reports whether the press was taken: a control that is not interactable refuses it,
    // and so does one on an inactive object, which leaves changes at 1.
    EXPECT_FALSE(pressable("Canvas/Locked")->Press());
    s.Find("Canvas/Music")->SetActive(false);
    EXPECT_FALSE(pressable("Canvas/Music")->Press());
    EXPECT_EQ(changes, 1);
}

TEST(UiClickTest, PressedElementIsKnownInsideTheBinding) {
    // A row of cards, each with a play button; one binding serves them all and finds its card.
    std::vector<std::string> played;
    UiScene s([&](Runtime& rt, GameObject& canvas) {
        for (int i = 0; i < 2; ++i) {
            std::string name = "Card" + std::to_string(i);
            GameObject& card = ImageElement(rt, name.c_str(), canvas, {135.0f + 270.0f * i, 480}, {200, 300});
            GameObject& play = ImageElement(rt, "Play", card, {100, 40}, {120, 50});
            // The capture reaches only played, which outlives the loop. Neither i nor name may be
            // used in here, as both are gone by the time a button is pressed.
            play.Add<Button>().AddPressBinding([&] {
                GameObject* pressed = UiEvents::pressed();
                played.push_back(pressed ? pressed->parentObject()->name() : "none");
            });
        }
    });
    s.Tap(s.RectOf("Canvas/Card1/Play").Center());
    ASSERT_TRUE(s.Find("Canvas/Card0/Play")->Get<Button>()->Press());
    EXPECT_EQ(played, (std::vector<std::string>{"Card1", "Card0"}));
    EXPECT_EQ(UiEvents::pressed(), nullptr);
}

TEST(UiClickTest, HitsIgnoreInactiveAndCoveredElements) {
    struct Case {
        const char* what;
        std::function<void(UiScene&)> arrange;
        bool pressed;
    };
    const Case cases[] = {
        {"a panel drawn over the button takes the touch", [](UiScene&) {}, false},
        {"an inactive panel takes nothing",
         [](UiScene& s) { s.Find("Canvas/Panel")->SetActive(false); }, true},
        {"a panel that is not a touch target lets it through",
         [](UiScene& s) { s.Find("Canvas/Panel")->Get<Image>()->SetRaycastTarget(false); }, true},
        {"a disabled panel image lets it through",
         [](UiScene& s) { s.Find("Canvas/Panel")->Get<Image>()->SetEnabled(false); }, true},
        {"an inactive button is not pressed",
         [](UiScene& s) {
             s.Find("Canvas/Panel")->SetActive(false);
             s.Find("Canvas/Button")->SetActive(false);
         },
         false},
        {"a higher canvas covers a lower one made earlier",
         [](UiScene& s) {
             // The panel is out of the way so that only the order of the canvases decides. The
             // shade fills the 540 x 960 screen, so at the tap point it lies over the button when
             // its canvas sorts higher.
             s.Find("Canvas/Panel")->SetActive(false);
             s.Find("Canvas")->Get<Canvas>()->sortOrder = 5;
             s.Find("Popup")->Get<Canvas>()->sortOrder = 10;
             s.Find("Popup/Shade")->SetActive(true);
         },
         false},
        {"a lower canvas made later does not cover",
         [](UiScene& s) {
             s.Find("Canvas/Panel")->SetActive(false);
             s.Find("Popup")->Get<Canvas>()->sortOrder = -1;
             s.Find("Popup/Shade")->SetActive(true);
         },
         true},
    };
    for (const Case& c : cases) {
        int presses = 0;
        UiScene s([&](Runtime& rt, GameObject& canvas) {
            // Button and panel share a centre and the panel is the later sibling, so it covers the
            // button until a case changes that. The popup's shade starts inactive and takes part
            // only where a case switches it on.
            ImageElement(rt, "Button", canvas, {270, 480}, {200, 80}).Add<Button>().AddPressBinding([&] { ++presses; });
            ImageElement(rt, "Panel", canvas, {270, 480}, {400, 400});
            GameObject& popup = rt.CreateObject("Popup");
            popup.Add<Canvas>();
            ImageElement(rt, "Shade", popup, {270, 480}, {540, 960}).SetActive(false);
        });
        c.arrange(s);
        s.h.Step();
        s.Tap({270, 480});
        EXPECT_EQ(presses, c.pressed ? 1 : 0) << c.what;
    }
}

TEST(UiImageTest, FillAmountSizesTheQuad) {
    struct Case {
        FillDirection fill;
        float amount;
        bool fromEnd;
        Rect rect;  // of a 200 x 100 bar at (100, 200)
        Rect uv;
    };
    // A quarter of 200 is 50 pixels: from the start the quad keeps x 100 and the texture's first
    // quarter, from the end it begins at 100 + 150 = 250 and at 0.75 in the texture, so the
    // picture is cut, not squeezed. With None the amount does not count, and 1.5 is held to 1.
    const Case cases[] = {
        {FillDirection::None, 0.3f, false, {100, 200, 200, 100}, {0, 0, 1, 1}},
        {FillDirection::Horizontal, 0.25f, false, {100, 200, 50, 100}, {0, 0, 0.25f, 1}},
        {FillDirection::Horizontal, 0.25f, true, {250, 200, 50, 100}, {0.75f, 0, 0.25f, 1}},
        {FillDirection::Vertical, 0.5f, false, {100, 200, 200, 50}, {0, 0, 1, 0.5f}},
        {FillDirection::Vertical, 1.5f, true, {100, 200, 200, 100}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        UiScene s([&](Runtime& rt, GameObject& canvas) {
            Image& img = *ImageElement(rt, "Bar", canvas, {200, 250}, {200, 100}).Get<Image>();
            img.SetFill(c.fill);
            img.SetFillAmount(c.amount);
            img.SetFillFromEnd(c.fromEnd);
        });
        const UiFrame& f = UiSystem::Of(s.h.rt()).uiFrame();
        ASSERT_EQ(f.canvases.size(), 1u);
        ASSERT_EQ(f.canvases[0].quads.size(), 1u);
        EXPECT_EQ(f.canvases[0].quads[0].rect, c.rect);
        EXPECT_EQ(f.canvases[0].quads[0].uv, c.uv);
    }
    // An empty bar emits no quad at all, not one of zero width.
    UiScene empty([](Runtime& rt, GameObject& canvas) {
        Image& img = *ImageElement(rt, "Bar", canvas, {200, 250}, {200, 100}).Get<Image>();
        img.SetFill(FillDirection::Horizontal);
        img.SetFillAmount(0.0f);
    });
    EXPECT_TRUE(UiSystem::Of(empty.h.rt()).uiFrame().canvases[0].quads.empty());
}

TEST(UiLayoutGroupTest, ChildWidthsFollowChildScaleOnlyWhenAsked) {
    for (bool useScale : {true, false}) {
        UiScene s([&](Runtime& rt, GameObject& canvas) {
            GameObject& row = Element(rt, "Row", canvas, {270, 480}, {540, 200});
            auto& g = row.Add<HorizontalLayoutGroup>();
            g.SetSpacing(10);
            g.SetPadding({.left = 20});
            g.SetUseChildScaleWidth(useScale);
            for (const char* n : {"A", "B", "C"}) {
                GameObject& c = ImageElement(rt, n, row, {0, 0}, {100, 80});
                c.transform().SetLocalScale({0.5f, 0.5f, 1});
            }
            ImageElement(rt, "Hidden", row, {0, 0}, {100, 80}).SetActive(false);
        });
        const char* names[] = {"Canvas/Row/A", "Canvas/Row/B", "Canvas/Row/C"};
        // With the option each child takes 50 of the row; without, 100 with the half-size child
        // centred in it.
        const float slot = useScale ? 50.0f : 100.0f;
        for (int i = 0; i < 3; ++i) {
            const Rect r = s.RectOf(names[i]);
            EXPECT_FLOAT_EQ(r.width, 50.0f);
            // Scaled slots put the children at 20, 80 and 140. Full slots put them at 20 + 25 =
            // 45, then 155 and 265; the 25 centres a 50-wide child in its 100.
            EXPECT_FLOAT_EQ(r.x, 20.0f + i * (slot + 10.0f) + (slot - 50.0f) * 0.5f) << names[i] << " scale " << useScale;
            // Upper alignment: the 80-high slot at the top, the half-height child centred in it.
            EXPECT_FLOAT_EQ(r.yMax(), 560.0f);
        }
    }
}

TEST(UiLayoutGroupTest, CardsInARowCarryTheirOwnButtons) {
    // The hub's shape: a row of scaled cards, each with a play button, laid out on the first
    // frame; a press on a card's button finds that card.
    GameObject* pressedCard = nullptr;
    UiScene s([&](Runtime& rt, GameObject& canvas) {
        GameObject& row = Element(rt, "Row", canvas, {270, 480}, {540, 300});
        auto& g = row.Add<HorizontalLayoutGroup>();
        g.SetSpacing(10);
        g.SetUseChildScaleWidth(true);
        const float scales[] = {1.0f, 0.5f, 1.0f};
        for (int i = 0; i < 3; ++i) {
            GameObject& card = ImageElement(rt, i == 0 ? "A" : i == 1 ? "B" : "C", row, {0, 0}, {100, 200});
            card.transform().SetLocalScale({scales[i], scales[i], 1});
            GameObject& play = ImageElement(rt, "Play", card, {0, 0}, {80, 40});
            // Replaces the placing done by ImageElement, its pivot included: the button now stands
            // with its lower edge 30 above the card's, at the middle.
            play.Get<UiRect>()->Anchor({0.5f, 0}, {0, 30}, {80, 40});
            GameObject& label = rt.CreateObject("Icon", &play.transform());
            label.Add<UiRect>().Stretch(4);
            play.Add<Button>().AddPressBinding([&] { pressedCard = UiEvents::pressed()->parentObject(); });
        }
    });
    const Rect a = s.RectOf("Canvas/Row/A"), b = s.RectOf("Canvas/Row/B"), c = s.RectOf("Canvas/Row/C");
    // The row's top is 330 + 300 = 630 and each slot is 200 high, from 430 up. B, at half size, is
    // centred in its slot at 480 and uses 50 of the width, so C starts at 110 + 50 + 10 = 170.
    EXPECT_EQ(a, Rect(0, 430, 100, 200));
    EXPECT_EQ(b, Rect(110, 480, 50, 100));
    EXPECT_EQ(c, Rect(170, 430, 100, 200));
    for (const char* card : {"Canvas/Row/A", "Canvas/Row/B", "Canvas/Row/C"}) {
        const Rect cr = s.RectOf(card);
        const Rect play = s.RectOf((std::string(card) + "/Play").c_str());
        EXPECT_NEAR(play.Center().x, cr.Center().x, 1e-3f) << card;
        // The 30 pixels shrink with the card: cr.height / 200 is its scale, so B's button stands
        // 15 above the card's edge.
        EXPECT_NEAR(play.y, cr.y + 30 * cr.height / 200, 1e-3f) << card;
    }
    s.Tap(s.RectOf("Canvas/Row/C/Play").Center());
    EXPECT_EQ(pressedCard, s.Find("Canvas/Row/C"));
}

TEST(UiLayoutGroupTest, AlignmentPlacesTheRowInTheParent) {
    HorizontalLayoutGroup g;
    g.SetSpacing(10);
    // Each child is its size, its scale and its pivot. Arrange is called directly here, without a
    // runtime or a canvas.
    const std::vector<HorizontalLayoutGroup::Child> kids = {{{100, 40}, {1, 1}, {0.5f, 0.5f}},
                                                            {{50, 20}, {1, 1}, {0.5f, 0.5f}}};
    std::vector<Rect> out;
    g.SetChildAlignment(ChildAlignment::MiddleCenter);
    g.Arrange({0, 0, 400, 100}, {1, 1}, kids, out);
    // The row is 100 + 10 + 50 = 160 wide, which leaves 240 of 400. In the middle, half of that
    // goes before the first child, and heights 40 and 20 leave 30 and 40 below. At the lower right
    // all 240 goes before it and nothing below.
    EXPECT_EQ(out[0], Rect(120, 30, 100, 40));
    EXPECT_EQ(out[1], Rect(230, 40, 50, 20));
    g.SetChildAlignment(ChildAlignment::LowerRight);
    g.Arrange({0, 0, 400, 100}, {1, 1}, kids, out);
    EXPECT_EQ(out[0], Rect(240, 0, 100, 40));
    EXPECT_EQ(out[1], Rect(350, 0, 50, 20));
}

TEST(UiFrameTest, CanvasesAreListedInSortOrderForTheRenderer) {
    UiScene s([](Runtime& rt, GameObject& canvas) {
        canvas.Get<Canvas>()->sortOrder = 3;
        ImageElement(rt, "Back", canvas, {100, 100}, {50, 50}).Get<Image>()->SetColor(Color::Red());
        ImageElement(rt, "Front", canvas, {100, 100}, {50, 50}).Get<Image>()->SetColor(Color::Blue());
        GameObject& low = rt.CreateObject("Low");
        low.Add<Canvas>().sortOrder = -2;
        ImageElement(rt, "Sky", low, {100, 100}, {50, 50});
        GameObject& off = rt.CreateObject("Off");
        off.Add<Canvas>();
        ImageElement(rt, "Hidden", off, {100, 100}, {50, 50});
        off.SetActive(false);
    });
    auto* source = s.h.rt().FindSubsystem<UiFrameSource>();
    ASSERT_NE(source, nullptr);
    const UiFrame& f = source->uiFrame();
    ASSERT_EQ(f.canvases.size(), 2u);
    EXPECT_EQ(f.canvases[0].sortOrder, -2);
    EXPECT_EQ(f.canvases[1].sortOrder, 3);
    ASSERT_EQ(f.canvases[1].quads.size(), 2u);
    EXPECT_EQ(f.canvases[1].quads[0].color, Color::Red());  // parents and earlier siblings first
    EXPECT_EQ(f.canvases[1].quads[1].color, Color::Blue());
}

TEST(UiFrameTest, WorldCanvasEmitsWorldQuadsAndTakesNoTouches) {
    int presses = 0;
    UiScene s([&](Runtime& rt, GameObject&) {
        GameObject& menu = rt.CreateObject("Menu");
        menu.transform().SetPosition({0, 1, 3});
        menu.SetLayer(5);
        Canvas& c = menu.Add<Canvas>();
        c.space = CanvasSpace::World;
        c.referenceSize = {400, 200};
        // Centred on the screen too, so a touch there would find it if world canvases took touches.
        GameObject& resume = ImageElement(rt, "Resume", menu, {200, 100}, {100, 40});
        resume.Add<Button>().AddPressBinding([&] { ++presses; });
    });
    const UiFrame& f = UiSystem::Of(s.h.rt()).uiFrame();
    ASSERT_EQ(f.worldQuads.size(), 1u);
    // The button sits at the middle of the 400 x 200 canvas, and world rectangles count from
    // there, so its corner is minus half its size. The model matrix then carries that origin to
    // the object's position.
    EXPECT_EQ(f.worldQuads[0].rect, Rect(-50, -20, 100, 40));  // canvas units around the object
    EXPECT_EQ(f.worldQuads[0].layer, 5);
    EXPECT_EQ(f.worldQuads[0].model.MultiplyPoint({0, 0, 0}), Vec3(0, 1, 3));
    s.Tap({270, 480});
    EXPECT_EQ(presses, 0);
}

namespace {

// Compares bytes, so there is no tolerance and 0.0 differs from -0.0. T must be a plain type
// without padding, as padding bytes would be compared too.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// What the UI hands on: the quads of every list and of the world, and what a touch would hit.
struct UiSnapshot {
    std::vector<std::pair<int, std::vector<UiQuad>>> lists;
    std::vector<WorldQuad> world;
    std::vector<GameObject*> hits;

    // Copies the quads, since the UI's own frame changes with later layouts. The grid takes the
    // middle of every 10 x 10 square, 54 columns of 96 points, in a fixed order, so equal indices
    // in two snapshots mean the same point. The hit objects are only compared by address, so a
    // snapshot can be kept after one of them is removed.
    explicit UiSnapshot(const UiSystem& ui) {
        for (const UiDrawList& l : ui.uiFrame().canvases) lists.emplace_back(l.sortOrder, l.quads);
        world = ui.uiFrame().worldQuads;
        for (float x = 5; x < 540; x += 10)
            for (float y = 5; y < 960; y += 10) hits.push_back(ui.HitTest({x, y}));
    }
    bool operator==(const UiSnapshot& o) const {
        const auto sameQuad = [](const UiQuad& a, const UiQuad& b) {
            return SameBits(a.rect, b.rect) && SameBits(a.uv, b.uv) && SameBits(a.color, b.color) && a.texture == b.texture;
        };
        const auto sameWorld = [](const WorldQuad& a, const WorldQuad& b) {
            return SameBits(a.model, b.model) && SameBits(a.rect, b.rect) && SameBits(a.uv, b.uv) &&
                   SameBits(a.color, b.color) && a.texture == b.texture && a.layer == b.layer;
        };
        // The sizes must match before the loop, which indexes both lists by i. The four-iterator
        // form of std::equal used further down returns false for ranges of different length.
        if (lists.size() != o.lists.size() || hits != o.hits) return false;
        for (std::size_t i = 0; i < lists.size(); ++i)
            if (lists[i].first != o.lists[i].first ||
                !std::equal(lists[i].second.begin(), lists[i].second.end(), o.lists[i].second.begin(),
                            o.lists[i].second.end(), sameQuad))
                return false;
        return std::equal(world.begin(), world.end(), o.world.begin(), o.world.end(), sameWorld);
    }
};

}  // namespace

// Canvases keep last frame's quads until something under them changes; after every kind of
// change the kept quads (and touches) must be what laying everything out afresh gives.
TEST(UiFrameTest, KeptQuadsMatchAFreshLayoutAfterEveryChange) {
    UiScene s([](Runtime& rt, GameObject& canvas) {
        canvas.Get<Canvas>()->sortOrder = 1;
        GameObject& row = Element(rt, "Row", canvas, {270, 800}, {500, 120});
        auto& group = row.Add<HorizontalLayoutGroup>();
        group.SetSpacing(10);
        group.SetUseChildScaleWidth(true);
        for (const char* n : {"A", "B", "C"}) ImageElement(rt, n, row, {0, 0}, {100, 100});
        GameObject& bar = ImageElement(rt, "Bar", canvas, {270, 600}, {400, 30});
        bar.Get<Image>()->SetFill(FillDirection::Horizontal);
        GameObject& gems = Element(rt, "Gems", canvas, {270, 500}, {300, 60});
        gems.Add<DistanceFieldLabel>().SetText("Gems: 5");
        GameObject& group2 = rt.CreateObject("Plain", &canvas.transform());  // no rectangle of its own
        ImageElement(rt, "Inside", group2, {100, 300}, {80, 80});
        GameObject& sound = ImageElement(rt, "Sound", canvas, {400, 300}, {80, 40});
        GameObject& mark = ImageElement(rt, "Mark", sound, {40, 20}, {20, 20});
        Toggle& toggle = sound.Add<Toggle>();
        toggle.checkmark = mark.Get<Image>();

        GameObject& over = rt.CreateObject("Over");
        over.Add<Canvas>().sortOrder = 2;
        ImageElement(rt, "Badge", over, {50, 50}, {40, 40});

        GameObject& menu = rt.CreateObject("Menu");
        menu.transform().SetPosition({0, 1, 3});
        Canvas& world = menu.Add<Canvas>();
        world.space = CanvasSpace::World;
        world.referenceSize = {400, 200};
        ImageElement(rt, "Resume", menu, {200, 100}, {100, 40});
    });
    Runtime& rt = s.h.rt();
    UiSystem& ui = UiSystem::Of(rt);
    // Looks the object up on each call, since the changes move and remove objects: after the move
    // to the other canvas, the bar's path is Over/Bar.
    const auto rect = [&](const char* path) { return s.Find(path)->Get<UiRect>(); };
    const auto image = [&](const char* path) { return s.Find(path)->Get<Image>(); };
    // The changes run in this order on one scene and add up. Switching the row child on needs the
    // entry that switched it off, and nothing after the move may use Canvas/Bar. Turning touches
    // off alters what is hit and not what is drawn, which is why a snapshot also holds the hits.
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"offset", [&] { rect("Canvas/Bar")->SetOffset({260, 610}); }},
        {"anchors", [&] { rect("Canvas/Bar")->SetAnchorMax({1, 0}); }},
        {"size in a row", [&] { rect("Canvas/Row/B")->SetSize({60, 100}); }},
        {"scale animation", [&] { s.Find("Canvas/Row/A")->transform().SetLocalScale({0.8f, 0.8f, 1}); }},
        {"parent scaled", [&] { s.Find("Canvas/Row")->transform().SetLocalScale({1.1f, 1.1f, 1}); }},
        {"colour", [&] { image("Canvas/Row/C")->SetColor(Color::Red()); }},
        {"fill", [&] { image("Canvas/Bar")->SetFillAmount(0.3f); }},
        {"text", [&] { s.Find("Canvas/Gems")->Get<DistanceFieldLabel>()->SetText("Gems: 120"); }},
        {"text size", [&] { s.Find("Canvas/Gems")->Get<DistanceFieldLabel>()->SetSize(40); }},
        {"row child off", [&] { s.Find("Canvas/Row/B")->SetActive(false); }},
        {"row child on", [&] { s.Find("Canvas/Row/B")->SetActive(true); }},
        {"sibling order", [&] { s.Find("Canvas/Row/C")->transform().SetSiblingIndex(0); }},
        {"group spacing", [&] { s.Find("Canvas/Row")->Get<HorizontalLayoutGroup>()->SetSpacing(30); }},
        {"plain parent off", [&] { s.Find("Canvas/Plain")->SetActive(false); }},
        {"graphic off", [&] { image("Canvas/Row/A")->SetEnabled(false); }},
        {"touches off", [&] { image("Canvas/Sound")->SetRaycastTarget(false); }},
        {"toggle shows its mark", [&] { s.Find("Canvas/Sound")->Get<Toggle>()->SetIsOn(true); }},
        {"moved to the other canvas", [&] { s.Find("Canvas/Bar")->transform().SetParent(&s.Find("Over")->transform(), false); }},
        {"element made", [&] { ImageElement(rt, "New", *s.Find("Canvas"), {300, 100}, {50, 50}); }},
        {"element removed", [&] { rt.Remove(*s.Find("Over/Badge")); }},
        {"canvas order", [&] { s.Find("Over")->Get<Canvas>()->sortOrder = 0; }},
        {"screen turned", [&] { rt.screen().SetSize(960, 540); }},
        {"reference size", [&] { s.Find("Canvas")->Get<Canvas>()->referenceSize = {960, 540}; }},
        {"world canvas moved", [&] { s.Find("Menu")->transform().SetPosition({1, 1, 3}); }},
        {"world element", [&] { rect("Menu/Resume")->SetSize({150, 40}); }},
    };
    UiSnapshot before(ui);
    for (const auto& c : cases) {
        c.change();
        s.h.Step();
        s.h.Step();  // a removal lands at the end of the frame
        const UiSnapshot kept(ui);
        // Without this, a change that had no effect would pass the comparison below without
        // testing anything.
        EXPECT_FALSE(kept == before) << c.what << ": the change shows";
        for (const char* name : {"Canvas", "Over", "Menu"}) {
            Canvas* canvas = s.Find(name)->Get<Canvas>();
            canvas->SetEnabled(false);  // switched on again, a canvas is laid out afresh
            canvas->SetEnabled(true);
        }
        // Lays out directly, without stepping a frame, so that nothing but the fresh layout can
        // separate the two snapshots.
        ui.Layout(rt);
        EXPECT_TRUE(kept == UiSnapshot(ui)) << c.what;
        before = kept;
    }
}
