// The F1 help: in the language the games show, drawn from glyphs baked when the window opened,
// and inside the window whatever its shape.
#include <gtest/gtest.h>

#include "app/frontend/HelpOverlay.h"
#include "engine/text/FontLibrary.h"

using namespace engine;

TEST(HelpOverlay, EachLanguageShowsFromGlyphsBakedAheadInsideTheWindow) {
    FontLibrary& fonts = FontLibrary::Shared();
    frontend::HelpOverlay help;
    // Baking must come first: the loop below compares the glyph count before and after each
    // Layout, and the two agree only if the glyphs of each language already exist.
    help.Bake(fonts);
    help.SetVisible(true);
    const struct {
        int width, height;
    } windows[] = {{540, 960}, {960, 540}, {320, 480}};
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(fonts.language(language).name);
        fonts.ShowLanguage(language);
        // English is left out because its first line would be compared with itself.
        if (language != kEnglish) {
            EXPECT_NE(frontend::HelpLines(language)[0], frontend::HelpLines(kEnglish)[0]) << "the table has its words";
        }
        for (const auto& w : windows) {
            const std::size_t baked = fonts.glyphCount();
            help.Layout(fonts, w.width, w.height);
            EXPECT_EQ(fonts.glyphCount(), baked) << "showing the help rendered glyphs";
            EXPECT_EQ(help.language(), language);
            int glyphs = 0;
            for (const UiQuad& q : help.drawList().quads) {
                // Only textured quads count as glyphs, but the bounds checks below apply to
                // untextured ones as well.
                if (q.texture) {
                    ++glyphs;
                    EXPECT_TRUE(q.texture->distanceField);
                }
                EXPECT_GE(q.rect.xMin(), 0.0f);
                EXPECT_GE(q.rect.yMin(), 0.0f);
                EXPECT_LE(q.rect.xMax(), static_cast<float>(w.width)) << w.width << " x " << w.height;
                EXPECT_LE(q.rect.yMax(), static_cast<float>(w.height));
            }
            EXPECT_GT(glyphs, 60) << "every line's words";
        }
    }
    // Hiding is seen in the draw list only after another Layout, which must then leave it empty.
    help.SetVisible(false);
    help.Layout(fonts, 540, 960);
    EXPECT_TRUE(help.drawList().quads.empty());
    // The font library is shared by the whole process, so the language goes back to English for
    // the tests that run after this one.
    fonts.ShowLanguage(kEnglish);
}
