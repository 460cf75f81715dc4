/*
 * Checks text from raw bytes to drawn quads: decoding UTF-8, choosing a font per character,
 * rendering glyphs into atlas pages, placing lines in a box, and labels handing their quads to the
 * UI frame. Expected widths and baselines are worked out from the atlas's own metrics, so the
 * tests don't depend on fixed pixel numbers. Most of the layout tests use the shared library,
 * where glyphs pile up from test to test; those that watch an atlas grow or a queue being baked
 * make a library of their own. Positions in a box have y pointing up, with 0 at the bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/FontLibrary.h"
#include "engine/text/Labels.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Whatever one test renders here is still held in the next, so nothing that uses it may expect an
// empty atlas.
FontLibrary& Fonts() { return FontLibrary::Shared(); }

// What a line should measure, straight from the atlas glyphs.
float Advances(const std::u32string& s, int language, float size) {
    // Glyphs are stored at the size of their class and scaled when drawn. Text of size 30 uses
    // class 32, so an advance of 16 in the atlas counts as 16 * 30 / 32 = 15.
    const int cls = FontLibrary::SizeClass(size, false);
    float w = 0;
    for (char32_t c : s) {
        // The face is looked up for each character, since one line may mix fonts. The glyph is
        // then used without a check, so pass only characters that some font has.
        FontFace* f = Fonts().FaceFor(c, language);
        w += Fonts().Atlas(*f, cls, false).Get(c)->advance * size / static_cast<float>(cls);
    }
    return w;
}

}  // namespace

TEST(Utf8Test, DecodesAndReplacesBrokenBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // A broken sequence costs one U+FFFD for the part that could have begun a character, and
    // decoding goes on at the next byte: E4 B8 followed by x gives one mark and keeps the x. C0
    // can never start a character, so C0 AF gives two. The literal "a\xFF" "b" is split because b
    // is a hex digit and would otherwise be read as part of the escape.
    const Case cases[] = {
        {"Gems", U"Gems"},
        {"Größe", U"Größe"},
        {"宝石", U"宝石"},
        {"\xF0\x9F\x92\x8E", U"\U0001F48E"},
        {"a\xFF" "b", U"a\uFFFD" "b"},   // not a lead byte
        {"\xC3", U"\uFFFD"},              // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},    // overlong
        {"\xE4\xB8" "x", U"\uFFFDx"},     // missing continuation
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST(TextLayoutTest, TwoLinesStackWithMeasuredWidths) {
    TextStyle style;
    style.size = 30;
    style.language = kEnglish;
    const TextLayout l = LayoutText(Fonts(), "Play\nGems: 120", style, {400, 200});
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.missingGlyphs, 0);
    EXPECT_NEAR(l.lines[0].width, Advances(U"Play", kEnglish, 30), 1e-3f);
    EXPECT_NEAR(l.lines[1].width, Advances(U"Gems: 120", kEnglish, 30), 1e-3f);
    EXPECT_GT(l.lines[1].width, l.lines[0].width);

    // Class 32 is the atlas step that size 30 is drawn from, so its metrics are scaled by 30/32
    // before they are compared.
    GlyphAtlas& atlas = Fonts().Atlas(*Fonts().PrimaryFace(kEnglish), 32, false);
    const float lineHeight = atlas.lineHeight() * 30.0f / 32.0f;
    // The top of the box is at y = 200 and the first baseline hangs one scaled ascender below it.
    // With an ascender of 32 in the atlas, the baseline would be at 170.
    EXPECT_NEAR(l.lines[0].baseline, 200 - atlas.ascender() * 30.0f / 32.0f, 1e-3f);  // top aligned
    EXPECT_NEAR(l.lines[0].baseline - l.lines[1].baseline, lineHeight, 1e-3f);
    // Every glyph of the second line sits below the first line's baseline region.
    for (const PlacedGlyph& g : l.glyphs) {
        // Lines are numbered from 0, so this picks the second one. With y pointing up, its glyphs
        // must have their top edge below the first baseline.
        if (g.line == 1) {
            EXPECT_LT(g.rect.yMax(), l.lines[0].baseline) << "a glyph of line 2 reaches line 1";
        }
        EXPECT_GE(g.rect.x, 0.0f);
        EXPECT_LE(g.rect.xMax(), 400.0f);
    }
    EXPECT_EQ(l.lines[0].glyphCount, 4);
    EXPECT_EQ(l.lines[1].glyphCount, 8);  // the space has no quad
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextAlignH h;
        TextAlignV v;
    };
    // Three pairs cover each horizontal and each vertical choice once. The axes are checked
    // separately, so the other combinations are not tried.
    const Case cases[] = {{TextAlignH::Left, TextAlignV::Top},
                          {TextAlignH::Center, TextAlignV::Middle},
                          {TextAlignH::Right, TextAlignV::Bottom}};
    for (const Case& c : cases) {
        TextStyle style;
        style.size = 24;
        style.language = kEnglish;
        style.alignH = c.h;
        style.alignV = c.v;
        const TextLayout l = LayoutText(Fonts(), "Settings\nOK", style, {300, 200});
        ASSERT_EQ(l.lines.size(), 2u);
        for (const TextLine& line : l.lines) {
            const float expected = c.h == TextAlignH::Left ? 0.0f
                                   : c.h == TextAlignH::Center ? (300 - line.width) / 2
                                                               : 300 - line.width;
            EXPECT_NEAR(line.left, expected, 1e-3f);
        }
        // The block's top (first ascender) and bottom (last descender) against the box.
        GlyphAtlas& atlas = Fonts().Atlas(*Fonts().PrimaryFace(kEnglish), 24, false);
        // The ascender needs no scaling here because the text size, 24, is the atlas step itself.
        const float blockTop = l.lines[0].baseline + atlas.ascender();
        // The box runs from 0 to 200 upwards. A block 60 high has its top at 200 when aligned to
        // the top, at 130 in the middle, and at 60 when it rests on the bottom.
        const float expectedTop = c.v == TextAlignV::Top ? 200.0f
                                  : c.v == TextAlignV::Middle ? (200 + l.height) / 2
                                                              : l.height;
        EXPECT_NEAR(blockTop, expectedTop, 1e-3f);
    }
}

TEST(TextLayoutTest, EveryLanguageSampleLaysOutWithNoMissingGlyphs) {
    // Stops the test at once on a mismatch, because the loop below uses every language number as
    // an index into the library.
    ASSERT_EQ(Fonts().languageCount(), kLanguageCount);
    for (bool distanceField : {false, true}) {
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            const LanguageFonts& info = Fonts().language(lang);
            ASSERT_FALSE(info.sample.empty()) << info.name;
            TextStyle style;
            style.size = 28;
            style.language = lang;
            style.distanceField = distanceField;
            // The box is empty, so the width sets no limit and the three lines expected below come
            // from breaks in the sample itself.
            const TextLayout l = LayoutText(Fonts(), info.sample, style, {});
            EXPECT_EQ(l.missingGlyphs, 0) << info.name << (distanceField ? " distance field" : "");
            EXPECT_EQ(l.lines.size(), 3u) << info.name;
            for (const PlacedGlyph& g : l.glyphs) {
                ASSERT_NE(g.texture, nullptr);
                // Plain and distance field glyphs must not share a page, since the flag belongs to
                // the whole texture.
                EXPECT_EQ(g.texture->distanceField, distanceField);
                EXPECT_GT(g.rect.width, 0.0f);
            }
        }
    }
}

TEST(TextLayoutTest, GlyphsFallBackPerCharacterAndCountWhatNoFontHas) {
    TextStyle style;
    style.language = kEnglish;  // Latin font first: the Chinese characters come from the next one
    TextLayout l = LayoutText(Fonts(), "Gems 宝石 Кристаллы", style, {});
    EXPECT_EQ(l.missingGlyphs, 0);
    // 4 Latin, 2 Chinese and 9 Cyrillic letters; the two spaces add no quads.
    EXPECT_EQ(l.glyphs.size(), 15u);
    const FontFace* latin = Fonts().FaceFor(U'G', kEnglish);
    // Faces are compared by address, so this asks whether it is the same loaded font and not
    // merely a similar one.
    EXPECT_NE(Fonts().FaceFor(U'宝', kEnglish), latin);
    EXPECT_EQ(Fonts().FaceFor(U'К', kEnglish), latin);
    EXPECT_NE(Fonts().FaceFor(U'К', kChinese), latin);  // Chinese texts keep Cyrillic in their own font

    l = LayoutText(Fonts(), "a\uE000b", style, {});  // a private-use character: nothing draws it
    EXPECT_EQ(l.missingGlyphs, 1);
    // A character that no font has is counted and gets no quad of its own, which leaves just a and
    // b.
    EXPECT_EQ(l.glyphs.size(), 2u);
}

TEST(TextLayoutTest, AutoShrinkFitsTheBoxAndStopsAtTheFloor) {
    TextStyle style;
    style.size = 40;
    style.language = kGerman;
    const char* text = "Einstellungen speichern";
    const Vec2 box{200, 60};
    // Laid out without shrinking first, to prove that the text is too wide at size 40. If it
    // fitted, the checks on shrinking would say nothing.
    const TextLayout plain = LayoutText(Fonts(), text, style, box);
    EXPECT_GT(plain.width, box.x);
    EXPECT_EQ(plain.size, 40.0f);

    style.autoShrink = true;
    const TextLayout shrunk = LayoutText(Fonts(), text, style, box);
    EXPECT_LT(shrunk.size, 40.0f);
    EXPECT_LE(shrunk.width, box.x);
    // Together with the check above, the width has to lie between 170 and 200: small enough to
    // fit, but not much smaller than needed.
    EXPECT_GT(shrunk.width, box.x * 0.85f) << "shrunk far more than needed";

    style.minSize = 30;
    // Fitting the box would take a size below 30, so the result stops exactly at the floor, even
    // if the text is then still too wide.
    EXPECT_EQ(LayoutText(Fonts(), text, style, box).size, 30.0f);
}

TEST(TextLayoutTest, WrapBreaksAtSpacesAndBetweenChineseCharacters) {
    TextStyle style;
    style.size = 24;
    style.wrap = true;
    // The Chinese text contains no spaces, so its line breaks can only fall between characters.
    for (auto [lang, text] : {std::pair{kEnglish, "Collect gems to open new games"},
                              std::pair{kChinese, "收集宝石以解锁新的游戏和关卡"}}) {
        style.language = lang;
        const TextLayout l = LayoutText(Fonts(), text, style, {150, 0});
        EXPECT_GT(l.lines.size(), 1u) << text;
        std::size_t glyphs = 0;
        for (const TextLine& line : l.lines) {
            EXPECT_LE(line.width, 150.0f + 1e-3f) << text;
            glyphs += static_cast<std::size_t>(line.glyphCount);
        }
        // The lines' counts add up to all placed glyphs, so breaking a line neither loses a quad
        // nor counts one twice.
        EXPECT_EQ(glyphs, l.glyphs.size());
    }
}

TEST(GlyphAtlasTest, BuiltOnceGrowsWithNewGlyphsAndKeepsPagesInPlace) {
    // A library of its own, so that the counts below depend on nothing but this test's texts.
    FontLibrary fonts(FontLibrary::DefaultFontsFile());
    TextStyle style;
    style.language = kRussian;
    const TextLayout first = LayoutText(fonts, "Играть", style, {});
    const std::size_t atlases = fonts.atlasCount();
    GlyphAtlas& atlas = fonts.Atlas(*fonts.PrimaryFace(kRussian), FontLibrary::SizeClass(style.size, false), false);
    const std::size_t glyphs = atlas.glyphCount();
    // The address itself is kept and compared later. Placed glyphs point at their page, so a page
    // that moved as the atlas grew would leave earlier layouts with dangling pointers.
    const UiTexture* page = &atlas.page(0);
    const uint64_t version = page->version;

    const TextLayout again = LayoutText(fonts, "Играть", style, {});
    EXPECT_EQ(fonts.atlasCount(), atlases);
    EXPECT_EQ(atlas.glyphCount(), glyphs);
    // The version stands still when every glyph is already held and rises when new ones are drawn
    // into the page, so it tells whether the pixels have changed.
    EXPECT_EQ(page->version, version);
    for (std::size_t i = 0; i < first.glyphs.size(); ++i) EXPECT_EQ(first.glyphs[i].uv, again.glyphs[i].uv);

    // The added word brings new letters along with one already held, so the atlas grows without
    // starting over.
    LayoutText(fonts, "Играть снова", style, {});
    EXPECT_GT(atlas.glyphCount(), glyphs);
    EXPECT_GT(page->version, version);
    EXPECT_EQ(&atlas.page(0), page);

    // Enough different glyphs to need more pages; earlier ones keep their place.
    std::string many;
    // Encodes 600 consecutive code points as UTF-8 by hand. All of them lie between U+0800 and
    // U+FFFF and so take three bytes: U+4E00 becomes E4 B8 80.
    for (char32_t c = 0x4E00; c < 0x4E00 + 600; ++c) {
        many += static_cast<char>(0xE0 | (c >> 12));
        many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    style.language = kChinese;
    style.size = 48;
    LayoutText(fonts, many, style, {});
    GlyphAtlas& cjk = fonts.Atlas(*fonts.PrimaryFace(kChinese), 48, false);
    EXPECT_GT(cjk.pageCount(), 1);
    // The Russian page must also stay where it is while another atlas is added and fills several
    // pages.
    EXPECT_EQ(&atlas.page(0), page);
}

TEST(GlyphAtlasTest, DistanceFieldGlyphsHaveTheirEdgeAt128) {
    FontLibrary& fonts = Fonts();
    GlyphAtlas& atlas = fonts.Atlas(*fonts.PrimaryFace(kEnglish), FontLibrary::kDistanceFieldSize, true);
    const AtlasGlyph* g = atlas.Get(U'I');
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->page, nullptr);
    const UiTexture& tex = *g->page;
    EXPECT_TRUE(tex.distanceField);
    // Texture coordinates are fractions of the page, so multiplying by its size gives the glyph's
    // first pixel: 0.25 on a page 1024 wide is column 256.
    const int x0 = static_cast<int>(g->uv.x * tex.width), y0 = static_cast<int>(g->uv.y * tex.height);
    const int w = static_cast<int>(g->width), h = static_cast<int>(g->height);
    // Pixels are stored row by row with one value each, and x and y count from the glyph's own
    // corner.
    auto at = [&](int x, int y) { return tex.pixels[static_cast<std::size_t>((y0 + y) * tex.width + x0 + x)]; };
    EXPECT_GT(at(w / 2, h / 2), 128);  // inside the stem
    EXPECT_LT(at(0, h / 2), 128);      // the padding outside it
    EXPECT_LT(at(w / 2, 0), 128);
}

TEST(LabelTest, LabelsDrawTheirTextInTheirRectAndShowItToScripts) {
    testing_support::Harness h;
    h.LoadFixture([](Runtime& rt) {
        GameObject& canvas = rt.CreateObject("Canvas");
        canvas.Add<Canvas>();
        GameObject& title = rt.CreateObject("Title", &canvas.transform());
        title.Add<UiRect>().Anchor({0.5f, 1}, {0, -20}, {400, 80});
        Label& l = title.Add<Label>();
        l.SetText("Daily reward");
        l.SetAlignH(TextAlignH::Center);
        GameObject& gems = rt.CreateObject("Gems", &canvas.transform());
        gems.Add<UiRect>().Anchor({0, 0}, {10, 10}, {200, 50});
        gems.Add<DistanceFieldLabel>().SetText("宝石：120");
        // The language is set after the text, and both come before the first frame, so the quads
        // checked below follow from the two together.
        gems.Get<DistanceFieldLabel>()->SetLanguage(kChinese);
        GameObject& sign = rt.CreateObject("Sign");
        sign.transform().SetPosition({0, 2, 5});
        sign.Add<WorldTextLabel>().SetText("Score 40");
    });
    h.Step();
    const UiFrame& f = UiSystem::Of(h.rt()).uiFrame();
    ASSERT_EQ(f.canvases.size(), 1u);
    const Rect title = h.rt().Find("Canvas/Title")->Get<UiRect>()->rect();
    const Rect gems = h.rt().Find("Canvas/Gems")->Get<UiRect>()->rect();
    std::size_t inTitle = 0, inGems = 0;
    for (const UiQuad& q : f.canvases[0].quads) {
        ASSERT_NE(q.texture, nullptr);
        // A quad is assigned by its centre, because its edges may reach slightly past the rect.
        if (title.Contains(q.rect.Center())) ++inTitle;
        if (gems.Contains(q.rect.Center())) {
            ++inGems;
            EXPECT_TRUE(q.texture->distanceField);
        }
    }
    // "Daily reward" has 12 characters, one of them a space. The gems text has 6 and no space.
    EXPECT_EQ(inTitle, 11u);
    EXPECT_EQ(inGems, 6u);
    // Every quad on the canvas belongs to one of the two labels. The world text must not turn up
    // here.
    EXPECT_EQ(inTitle + inGems, f.canvases[0].quads.size());

    // Text in the world: quads around the object's origin, placed by its transform.
    ASSERT_EQ(f.worldQuads.size(), 7u);
    float minX = 1e9f, maxX = -1e9f;
    for (const WorldQuad& q : f.worldQuads) {
        minX = std::min(minX, q.rect.x);
        maxX = std::max(maxX, q.rect.xMax());
        // The quads are laid out around the object's own origin and the matrix carries them into
        // the world, so the origin must land on the sign's position.
        EXPECT_EQ(q.model.MultiplyPoint({0, 0, 0}), Vec3(0, 2, 5));
    }
    // Centred text reaches equally far to both sides, so the two ends cancel out. The small margin
    // allows for the uneven space around the first and last letters.
    EXPECT_NEAR(minX + maxX, 0.0f, 0.05f);

    // Scripts reach the text through the interface, so the cast has to work for world labels as
    // well as those on a canvas.
    auto* shows = dynamic_cast<ShowsText*>(h.rt().Find("Sign")->Get<WorldTextLabel>());
    EXPECT_EQ(shows->shownText(), "Score 40");
    EXPECT_EQ(dynamic_cast<ShowsText*>(h.rt().Find("Canvas/Title")->Get<Label>())->shownText(), "Daily reward");
}

TEST(GlyphAtlasTest, AGlyphQueuedToBakeLaterIsNotHeldUntilBakedAndThenTheSameGlyph) {
    FontLibrary fonts(FontLibrary::DefaultFontsFile());
    // Never queues anything: it renders each glyph when asked and so provides the result that the
    // queued way must match.
    FontLibrary fresh(FontLibrary::DefaultFontsFile());
    const int cls = FontLibrary::SizeClass(24.0f, false);
    // The second pass also shows that the two kinds are held separately. The same letters were
    // baked plain just before, yet they must not count as held for the distance field.
    for (const bool distanceField : {false, true}) {
        const int step = distanceField ? FontLibrary::kDistanceFieldSize : cls;
        fonts.BakeLater("Жё", kRussian, "", step, distanceField);
        EXPECT_FALSE(fonts.Holds("Жё", kRussian, "", step, distanceField)) << "queued is not baked";
        fonts.BakeQueued(1.0);
        EXPECT_TRUE(fonts.Holds("Жё", kRussian, "", step, distanceField));
        for (const char32_t c : {U'Ж', U'ё'}) {
            const AtlasGlyph* g = fonts.Glyph(c, kRussian, "", step, distanceField);
            const AtlasGlyph* want = fresh.Glyph(c, kRussian, "", step, distanceField);
            ASSERT_TRUE(g && want && g->page);
            // Asking again must return the same record, not merely an equal one. Against the other
            // library only the measurements are compared, since each library has its own pages.
            EXPECT_EQ(g, fonts.Glyph(c, kRussian, "", step, distanceField));
            EXPECT_EQ(g->advance, want->advance);
            EXPECT_EQ(g->left, want->left);
            EXPECT_EQ(g->top, want->top);
            EXPECT_EQ(g->width, want->width);
            EXPECT_EQ(g->height, want->height);
        }
    }
}
