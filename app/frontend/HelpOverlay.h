#pragma once
// The small panel F1 shows: the desktop controls in the language the games show, drawn with the
// engine's distance-field text as screen quads over everything. Its glyphs in every language are
// baked when the window opens, so neither showing it nor a change of language renders one.
#include <array>
#include <string>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UiDraw.h"

namespace frontend {

// The help in a language (0 English ... 6 Russian; others give English): a title, then a line a
// control.
std::vector<std::string> HelpLines(int language);

class HelpOverlay {
public:
    bool visible() const { return visible_; }
    void Toggle() { visible_ = !visible_; }
    void SetVisible(bool v) { visible_ = v; }
    // Renders the glyphs of the help in every language into the distance-field atlas.
    void Bake(engine::FontLibrary& fonts);
    // Rebuilds the quads for a window of this size in the language the games show (empty while
    // hidden); only when one of them changed.
    void Layout(engine::FontLibrary& fonts, int width, int height);
    const engine::UiDrawList& drawList() const { return list_; }
    // The language of the quads laid out last.
    int language() const { return language_; }

private:
    bool visible_ = false;
    int width_ = -1, height_ = -1, language_ = -1;
    std::array<std::vector<std::string>, engine::kLanguageCount> lines_;
    engine::TextLayout layout_;
    engine::UiDrawList list_;
};

}  // namespace frontend
