#pragma once
// The fonts the games draw with and their glyph atlases.
//
// assets/fonts.json names the font files and, per language number (0 English, 1 Spanish,
// 2 Chinese, 3 Japanese, 4 German, 5 French, 6 Russian), the order in which fonts are tried.
// A glyph the first font lacks comes from the next one that has it, so a Russian word inside a
// Chinese text still draws. Atlases are made once per font, size class and kind (plain coverage
// or distance field) and only ever grow, so glyph coordinates handed out stay valid.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/UiDraw.h"

namespace engine {

enum Language : int {
    kEnglish = 0,
    kSpanish = 1,
    kChinese = 2,
    kJapanese = 3,
    kGerman = 4,
    kFrench = 5,
    kRussian = 6,
    kLanguageCount = 7
};

// One font file opened through FreeType (kept out of this header).
class FontFace {
public:
    FontFace(std::string key, void* ftFace) : key_(std::move(key)), face_(ftFace) {}
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& key() const { return key_; }
    bool HasGlyph(char32_t codePoint) const;
    void* ftFace() const { return face_; }

private:
    std::string key_;
    void* face_;
};

// One glyph in an atlas; sizes in pixels of the atlas's size class.
struct AtlasGlyph {
    const UiTexture* page = nullptr;  // null for glyphs with no pixels (spaces)
    Rect uv;                          // bottom-left corner of the glyph at (uv.x, uv.y)
    float left = 0, top = 0;          // from the pen position on the baseline to the bitmap's top-left
    float width = 0, height = 0;
    float advance = 0;
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 512;

    GlyphAtlas(FontFace& face, int pixelSize, bool distanceField);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Renders the glyph the first time it is asked for. Null when the font has no such glyph.
    const AtlasGlyph* Get(char32_t codePoint);
    // Makes the glyph's entry (and a first page) now, for a Get in play that allocates nothing.
    void Expect(char32_t codePoint);

    FontFace& face() const { return face_; }
    int pixelSize() const { return pixelSize_; }
    bool distanceField() const { return distanceField_; }
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }  // negative: below the baseline
    float lineHeight() const { return lineHeight_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const UiTexture& page(int i) const { return *pages_.at(static_cast<std::size_t>(i)); }
    std::size_t glyphCount() const { return rendered_; }

private:
    bool Place(int w, int h, int& x, int& y);
    void NewPage();

    FontFace& face_;
    void* size_ = nullptr;  // the face's FreeType size object for this atlas
    int pixelSize_;
    bool distanceField_;
    float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
    struct Slot {
        AtlasGlyph glyph;
        bool rendered = false;  // false: expected, not rendered yet
    };
    std::unordered_map<char32_t, Slot> glyphs_;
    std::size_t rendered_ = 0;
    std::unordered_map<char32_t, bool> absent_;
    std::vector<std::unique_ptr<UiTexture>> pages_;  // stable addresses: quads point at them
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

struct LanguageFonts {
    std::string name;                // "English"
    std::vector<std::string> fonts;  // font keys, tried in order
    std::string sample;              // a typical text of the games in this language
};

class FontLibrary {
public:
    // The library of this process, read from assets/fonts.json on first use.
    static FontLibrary& Shared();
    // Reads the given file; a missing or broken one logs to stderr and uses the Debian fonts.
    explicit FontLibrary(const std::filesystem::path& fontsJson);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // assets/fonts.json, found as every data file is (engine/platform/Assets.h).
    static std::filesystem::path DefaultFontsFile();

    int languageCount() const { return static_cast<int>(languages_.size()); }
    // Out-of-range numbers give English.
    const LanguageFonts& language(int language) const;
    // The language labels use when they do not name one (-1).
    int currentLanguage() const { return currentLanguage_; }
    void SetCurrentLanguage(int language) { currentLanguage_ = language; }
    int Resolve(int language) const { return language < 0 ? currentLanguage_ : language; }

    // A font by key ("latin", "cjk"); null when unknown or unreadable.
    FontFace* Face(std::string_view key);
    // The font a text of this language starts with: `preferred` when it names a usable font.
    FontFace* PrimaryFace(int language, std::string_view preferred = {});
    // The first font that has the glyph: preferred, then the language's order, then any font.
    FontFace* FaceFor(char32_t codePoint, int language, std::string_view preferred = {});

    GlyphAtlas& Atlas(FontFace& face, int pixelSize, bool distanceField);
    // The glyph a text of this language (and preferred font) draws for the code point, from the
    // atlas of the size class; null when no font has it. The answer is remembered, so asking
    // again is one hash probe and allocates nothing.
    const AtlasGlyph* Glyph(char32_t codePoint, int language, std::string_view preferred, int sizeClass,
                            bool distanceField);
    // The atlas size a text of `pixels` is drawn from: fixed steps for plain glyphs (sharp at
    // each step), one size for distance fields (they scale without blur).
    static int SizeClass(float pixels, bool distanceField);
    static constexpr int kDistanceFieldSize = 32;
    static constexpr int kDistanceFieldSpread = 4;  // pixels from the edge to 0 or 255

    std::size_t atlasCount() const { return atlases_.size(); }
    // Glyphs rendered so far, over every atlas.
    std::size_t glyphCount() const;

    // --- Baking ahead of the frames that show a text ------------------------------------------
    // Rendering a glyph costs a frame tens of microseconds; these render them when a scene is
    // built or the language changes instead.

    // Renders the glyphs of a text into the atlas of the size class now.
    void Bake(std::string_view utf8, int language, std::string_view preferred, int sizeClass, bool distanceField);
    // True when every glyph of the text was looked up in the atlas of the size class already,
    // so laying it out there renders nothing. Allocates nothing.
    bool Holds(std::string_view utf8, int language, std::string_view preferred, int sizeClass,
               bool distanceField) const;
    // Queues the text's glyphs that are not in the atlas yet, for BakeQueued to render a few a
    // frame (texts a scene may show soon: the languages a dialog offers).
    void BakeLater(std::string_view utf8, int language, std::string_view preferred, int sizeClass,
                   bool distanceField);
    // Renders queued glyphs until the time is spent (at least one while any is queued).
    void BakeQueued(double seconds);
    // Tops up the rasteriser's free blocks, so a glyph of a size not seen yet, baked in play
    // (the languages a dialog offers), asks the heap for nothing. When a scene starts.
    void KeepMemoryAhead();
    // Forgets the queue (a new scene shows other texts).
    void DropQueued() {
        queue_.clear();
        queueNext_ = 0;
    }
    // The language localized texts are shown in; true when that changed, and the texts a scene
    // may show need baking again (BakeSceneText in Labels.h).
    bool ShowLanguage(int language);
    int shownLanguage() const { return shownLanguage_; }
    // Every atlas page, for a renderer that wants to upload ahead of time.
    std::vector<const UiTexture*> Pages() const;

private:
    uint64_t LookupKey(char32_t codePoint, int language, std::string_view preferred, int sizeClass,
                       bool distanceField) const;
    // Looked up already: a glyph, or null for none. Entries queued for BakeLater are not.
    bool Baked(uint64_t key) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<LanguageFonts> languages_;
    std::vector<std::string> fontOrder_;  // every key, in file order
    int currentLanguage_ = kEnglish;
    std::map<std::tuple<const FontFace*, int, bool>, std::unique_ptr<GlyphAtlas>> atlases_;
    std::unordered_map<uint64_t, const AtlasGlyph*> glyphLookups_;  // see Glyph; made for queued glyphs
    int shownLanguage_ = -1;
    struct Queued {
        char32_t codePoint;
        int language;
        std::string_view font;  // one of fontOrder_, or empty
        int sizeClass;
        bool distanceField;
    };
    std::vector<Queued> queue_;
    std::size_t queueNext_ = 0;
};

}  // namespace engine
