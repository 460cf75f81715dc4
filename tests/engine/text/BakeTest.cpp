// Glyphs baked ahead of the frames: the same glyphs a frame would have rendered, and frames that
// render none once a scene or a language is baked.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/Labels.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Heap calls of this test program while counting is on.
std::atomic<bool> counting{false};
// Read with exchange(0), which also clears it, so the next measured stretch starts from zero.
std::atomic<int> allocations{0};

}  // namespace

// Replaces the allocator for the whole program, so allocations inside the engine and the standard
// library are counted as well; the default array form ends up here too. A request for zero bytes
// asks malloc for one, because malloc(0) may return null and that would be taken for a failure.
void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete have to give it
// back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A localized text in miniature: fills its label from a two-language table when it turns on.
class TableText : public Behaviour, public FillsText {
public:
    // Shared by all instances and read when a text turns on. Changing it leaves a label that is
    // already filled as it was until its object is turned off and on again.
    static inline int language = kRussian;
    Label* label = nullptr;

    // Uses label without a check, so it must be set before the component turns on.
    void OnEnabled() override { label->SetText(std::string(textIn(language).first)); }
    Behaviour* filledLabel() const override { return label; }
    // The views point at string literals, so they stay valid for the whole program. A language
    // other than Chinese or Japanese gets the Russian text, and the second half of the pair is
    // empty in every case.
    std::pair<std::string_view, std::string_view> textIn(int lang) const override {
        if (lang == kChinese) return {"关卡完成！奖励 30", {}};
        if (lang == kJapanese) return {"ステージクリア！報酬 30", {}};
        return {"Уровень пройден! Награда 30", {}};
    }
};

}  // namespace

// Bakes a text, copies the glyphs the library then hands out, lays the same text out, and compares
// the glyphs again. The glyph count taken right after baking must hold through both, so a
// character that baking missed would show up as growth.
TEST(GlyphBakeTest, AGlyphAskedForAfterBakingIsTheSameGlyph) {
    struct Case {
        const char* text;
        int language;
        const char* font;
        int sizeClass;
        bool distanceField;
    };
    const Case cases[] = {
        {"Gems: 120", kEnglish, "", 24, false},
        {"Настройки", kRussian, "latin", 40, false},
        {"收集宝石 Play", kChinese, "cjk", FontLibrary::kDistanceFieldSize, true},
        {"プレイ", kJapanese, "", FontLibrary::kDistanceFieldSize, true},
    };
    FontLibrary fonts(FontLibrary::DefaultFontsFile());
    for (const Case& c : cases) {
        fonts.Bake(c.text, c.language, c.font, c.sizeClass, c.distanceField);
        const std::size_t baked = fonts.glyphCount();
        // Copies, not pointers: a record changed in place by the layout would otherwise be
        // compared with itself.
        std::vector<AtlasGlyph> expected;
        const std::u32string cps = DecodeUtf8(c.text);
        for (char32_t cp : cps) expected.push_back(*fonts.Glyph(cp, c.language, c.font, c.sizeClass, c.distanceField));

        TextStyle style;
        // The size is the size class itself, so that layout looks in the same atlas step that was
        // baked.
        style.size = static_cast<float>(c.sizeClass);
        style.language = c.language;
        style.font = c.font;
        style.distanceField = c.distanceField;
        const TextLayout l = LayoutText(fonts, c.text, style, {});
        EXPECT_EQ(fonts.glyphCount(), baked) << c.text << ": laying out rendered a glyph";
        EXPECT_EQ(l.missingGlyphs, 0) << c.text;
        std::size_t placed = 0;
        for (std::size_t i = 0; i < cps.size(); ++i) {
            const AtlasGlyph* g = fonts.Glyph(cps[i], c.language, c.font, c.sizeClass, c.distanceField);
            ASSERT_NE(g, nullptr);
            const AtlasGlyph& e = expected[i];
            EXPECT_EQ(g->page, e.page);
            EXPECT_EQ(g->uv, e.uv);
            EXPECT_EQ(std::make_tuple(g->left, g->top, g->width, g->height, g->advance),
                      std::make_tuple(e.left, e.top, e.width, e.height, e.advance))
                << c.text << " U+" << std::hex << static_cast<unsigned>(cps[i]);
            // A glyph without a page, such as the space, has metrics but no quad. The index into
            // the placed glyphs therefore moves only for drawn ones: "Gems: 120" has 9 characters
            // and ends with placed at 8.
            if (!g->page) continue;
            ASSERT_LT(placed, l.glyphs.size());
            EXPECT_EQ(l.glyphs[placed].uv, e.uv);
            EXPECT_EQ(l.glyphs[placed++].texture, e.page);
        }
        // The layout holds no quads beyond those matched one by one above.
        EXPECT_EQ(placed, l.glyphs.size()) << c.text;
    }
}

// Measures a second pass over texts already seen, first by calling the layout directly and then
// through whole frames. The first pass may allocate, since it renders glyphs and grows buffers
// that are used again.
TEST(GlyphBakeTest, WarmLayoutOfChangedTextAllocatesNothing) {
    // Laid out directly, wrapped and shrunk to fit.
    FontLibrary fonts(FontLibrary::DefaultFontsFile());
    TextStyle style;
    style.language = kEnglish;
    style.size = 30;
    style.wrap = true;
    style.autoShrink = true;
    const Vec2 box{160, 60};
    const char* texts[] = {"Score 0", "Score 120\nBest 4500", "LEVEL 3 COMPLETES", "Score 9"};
    TextLayout out;
    for (const char* t : texts) LayoutText(fonts, t, style, box, out);  // bakes, grows the buffers
    // Counting covers just the loop. The test macros stay outside it because they may allocate
    // themselves.
    counting = true;
    for (const char* t : texts) LayoutText(fonts, t, style, box, out);
    counting = false;
    EXPECT_EQ(allocations.exchange(0), 0) << "laying out";
    EXPECT_EQ(out.missingGlyphs, 0);

    // Through the UI's frame: a score label and a sign in the world whose texts change each frame.
    testing_support::Harness h;
    h.LoadFixture([](Runtime& rt) {
        GameObject& canvas = rt.CreateObject("Canvas");
        canvas.Add<Canvas>();
        GameObject& score = rt.CreateObject("Score", &canvas.transform());
        score.Add<UiRect>().Anchor({0, 1}, {80, -30}, {160, 60});
        score.Add<Label>().SetText("0");
        rt.CreateObject("Sign").Add<WorldTextLabel>().SetText("Wave 1");
    });
    Label& score = *h.rt().Find("Canvas/Score")->Get<Label>();
    WorldTextLabel& sign = *h.rt().Find("Sign")->Get<WorldTextLabel>();
    // These strings and the message are built before counting starts, so that making the test's
    // own texts doesn't show up in the result.
    const std::string scores[] = {"120", "4500", "9", "77"};
    const std::string message = "WAVE 1 COMPLETE";
    const auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            score.SetText(scores[i % 4]);
            // The prefix length runs from 6 to 15, from "WAVE 1" to the whole message. Cutting a
            // string_view copies nothing, so the test adds no allocation of its own here.
            sign.SetText(std::string_view(message).substr(0, static_cast<std::size_t>(6 + i % 10)));
            h.Step();
        }
    };
    // Ten frames go through all ten prefix lengths and all four scores, so the counted run that
    // follows meets no text for the first time.
    play(10);
    counting = true;
    play(10);
    counting = false;
    EXPECT_EQ(allocations.exchange(0), 0) << "frames";
}

// Every case makes a change that could call for other glyphs, then shows the panel and new texts
// for one frame. The glyph count is taken between the two: baking during the change is allowed,
// rendering during the frame is not.
TEST(GlyphBakeTest, NoFrameRendersAGlyphAfterTheSceneOrANewLanguageIsBaked) {
    // The shared library may already hold glyphs from earlier tests, so the test compares counts
    // within a case and never expects a fixed number.
    FontLibrary& fonts = FontLibrary::Shared();
    TableText::language = kRussian;
    fonts.ShowLanguage(kRussian);
    testing_support::Harness h;
    h.LoadFixture([](Runtime& rt) {
        GameObject& canvas = rt.CreateObject("Canvas");
        canvas.Add<Canvas>();
        GameObject& score = rt.CreateObject("Score", &canvas.transform());
        score.Add<UiRect>().Anchor({0, 1}, {80, -30}, {160, 60});
        score.Add<Label>().SetText("0");
        // A message that shrinks to fit, in a smaller atlas step than its size, in either language.
        GameObject& panel = rt.CreateObject("Panel", &canvas.transform());
        panel.Add<UiRect>().Anchor({0.5f, 0.5f}, {0, 0}, {200, 120});
        Label& message = panel.Add<Label>();
        message.SetSize(36);
        message.SetAutoShrink(true);
        panel.Add<TableText>().label = &message;
        GameObject& icon = rt.CreateObject("Icon", &canvas.transform());
        icon.Add<UiRect>().Anchor({0.5f, 0}, {0, 40}, {40, 28});
        icon.Add<Label>().SetText("▶");
        GameObject& sign = rt.CreateObject("Sign");
        sign.Add<WorldTextLabel>().SetText("Wave 1");
        // The panel is off when the scene starts, so its message hasn't been shown when the first
        // case begins. Baking has to reach it through the text's table, not through what is on
        // screen.
        panel.SetActive(false);
    });
    h.Step();
    GameObject& panel = *h.rt().Find("Canvas/Panel");
    Label& message = *panel.Get<Label>();
    Label& score = *h.rt().Find("Canvas/Score")->Get<Label>();
    Label& icon = *h.rt().Find("Canvas/Icon")->Get<Label>();
    WorldTextLabel& sign = *h.rt().Find("Sign")->Get<WorldTextLabel>();
    // Gives 0 when nothing was laid out, so that an empty layout is never indexed.
    const auto iconHeight = [&] { return icon.layout().glyphs.empty() ? 0.0f : icon.layout().glyphs[0].rect.height; };

    struct Case {
        const char* what;
        std::function<void()> change;
        float iconGrowth = 1.0f;  // the icon's drawn height after, to before
    };
    // The cases run in this order on one scene and each inherits what the one before left behind:
    // the third starts in Chinese, and the last starts with the icon already scaled by 1.6. Growth
    // is therefore measured against the height just before each change.
    const Case cases[] = {
        {"the scene's own texts", [] {}},
        {"a new language", [&] {
             // The table's language and the fonts' language both change before baking, because
             // baking asks for the texts and glyphs of the language now in use.
             TableText::language = kChinese;  // as the settings screen does: bake, then turn the texts on again
             ASSERT_TRUE(fonts.ShowLanguage(kChinese));
             BakeSceneText(h.rt());
         }},
        {"a language baked ahead while its choice shows", [&] {
             BakeOtherLanguagesWhileShown(h.rt(), {h.rt().Find("Canvas")});
             // The other languages are baked over many frames. The count is taken only after these
             // have passed, so any glyph still lacking would be seen when Japanese is picked.
             h.Step(400);
             const std::size_t ahead = fonts.glyphCount();
             TableText::language = kJapanese;
             ASSERT_TRUE(fonts.ShowLanguage(kJapanese));
             BakeSceneText(h.rt());
             EXPECT_EQ(fonts.glyphCount(), ahead) << "picking the language rendered glyphs";
         }},
        {"a tab switch scaling its icon up", [&] { icon.transform().SetLocalScale({1.0f, 1.6f, 1.0f}); }, 1.6f},
        {"the screen turning for a game", [&] { h.rt().screen().SetOrientation(Orientation::LandscapeLeft); },
         960.0f / 540.0f},
    };
    for (const Case& c : cases) {
        const float before = iconHeight();
        c.change();
        // Taken after the change and before any frame, so an icon that grows in the next Step has
        // to be drawn from glyphs already held.
        const std::size_t baked = fonts.glyphCount();
        panel.SetActive(true);
        score.SetText("2750");
        sign.SetText("WAVE 2 COMPLETE");
        h.Step();
        EXPECT_EQ(fonts.glyphCount(), baked) << c.what << ": a frame rendered glyphs";
        EXPECT_FALSE(message.layout().glyphs.empty()) << c.what;
        EXPECT_EQ(message.layout().missingGlyphs, 0) << c.what;
        // Makes sure the message really shrank. At its full size the case would not touch the
        // smaller atlas step that baking has to foresee.
        EXPECT_LT(message.layout().size, message.size() * h.rt().Find("Canvas")->Get<Canvas>()->scale()) << c.what;
        // The margin is 1% of the old height: an icon 20 high that grows by 1.6 must come out at
        // 32, give or take 0.2.
        EXPECT_NEAR(iconHeight(), before * c.iconGrowth, 0.01f * before) << c.what << ": the icon is drawn scaled";
        // Turned off again with a frame in between, so that the next case turns the text on anew
        // and its label is refilled in the current language.
        panel.SetActive(false);
        h.Step();
    }
}
