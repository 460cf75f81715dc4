#include "engine/text/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SIZES_H

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/platform/Assets.h"
#include "engine/platform/BlockPool.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

FT_Face AsFace(void* p) { return static_cast<FT_Face>(p); }

int NextTextureId() {
    static int next = 1000;  // clear of ids the renderer might give its own textures
    return ++next;
}

// A distance field from a glyph's coverage, in time linear in its pixels. Edge pixels (partly
// covered, or beside a hard edge) place the outline within the pixel from their coverage and its
// gradient; every other pixel takes the nearest of its neighbours' edge points, in one pass down
// and one pass up. Output: 128 on the outline, 255 (inside) and 0 (outside) `spread` pixels away,
// with `spread` pixels of margin on every side.
struct DistanceField {
    int width = 0, height = 0;
    std::vector<uint8_t> out;

    // The outline's distance from an edge pixel's centre, from its coverage and gradient.
    static float EdgeDistance(float gx, float gy, float a) {
        if (gx == 0 || gy == 0) return 0.5f - a;
        gx = std::fabs(gx);
        gy = std::fabs(gy);
        const float len = std::sqrt(gx * gx + gy * gy);
        gx /= len;
        gy /= len;
        if (gx < gy) std::swap(gx, gy);
        const float a1 = 0.5f * gy / gx;
        if (a < a1) return 0.5f * (gx + gy) - std::sqrt(2.0f * gx * gy * a);
        if (a < 1.0f - a1) return (0.5f - a) * gx;
        return -0.5f * (gx + gy) + std::sqrt(2.0f * gx * gy * (1.0f - a));
    }

    void Make(const unsigned char* src, int w, int h, int pitch, int spread) {
        width = w + 2 * spread;
        height = h + 2 * spread;
        // Coverage has one more empty pixel all round, so neighbours need no bounds checks.
        const int cw = width + 2;
        coverage_.assign(static_cast<std::size_t>(cw) * static_cast<std::size_t>(height + 2), 0.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                coverage_[static_cast<std::size_t>((y + spread + 1) * cw + x + spread + 1)] =
                    static_cast<float>(src[y * pitch + x]) * (1.0f / 255.0f);
        // Seeds have the same apron, of pixels that found no outline point: a point so far away
        // that every real one is nearer.
        seeds_.assign(coverage_.size(), Seed{});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>((y + 1) * cw + x + 1);
                const float* c = &coverage_[i];
                const float a = c[0];
                if (a <= 0.0f || a >= 1.0f) {
                    const float other = 1.0f - a;
                    if (c[-1] != other && c[1] != other && c[-cw] != other && c[cw] != other) continue;
                }
                const float gx = c[1 - cw] + 2 * c[1] + c[1 + cw] - c[-1 - cw] - 2 * c[-1] - c[-1 + cw];
                const float gy = c[cw - 1] + 2 * c[cw] + c[cw + 1] - c[-cw - 1] - 2 * c[-cw] - c[-cw + 1];
                const float len = std::sqrt(gx * gx + gy * gy);
                const float d = EdgeDistance(gx, gy, a);
                // The gradient points into the ink; a mostly empty pixel (d > 0) has the outline that way.
                seeds_[i] = Seed{static_cast<float>(x) + (len > 0 ? gx / len * d : 0.0f),
                                 static_cast<float>(y) + (len > 0 ? gy / len * d : 0.0f), d * d};
            }
        // Two sweeps, each taking the nearest of the neighbours already swept: down, then up.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) Nearest<4>(x, y, cw, {-1, -cw - 1, -cw, -cw + 1});
            for (int x = width - 1; x >= 0; --x) Nearest<1>(x, y, cw, {1});
        }
        for (int y = height - 1; y >= 0; --y) {
            for (int x = width - 1; x >= 0; --x) Nearest<4>(x, y, cw, {1, cw + 1, cw, cw - 1});
            for (int x = 0; x < width; ++x) Nearest<1>(x, y, cw, {-1});
        }
        const float toByte = 128.0f / static_cast<float>(spread);
        out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>((y + 1) * cw + x + 1);
                const float d = std::sqrt(seeds_[i].d2);
                const float v = 128.0f + (coverage_[i] > 0.5f ? d : -d) * toByte;
                out[static_cast<std::size_t>(y * width + x)] = static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
            }
    }

private:
    struct Seed {
        float x = -1e4f, y = -1e4f;  // the nearest point of the outline found so far
        float d2 = 1e10f;            // its squared distance
    };
    std::vector<float> coverage_;
    std::vector<Seed> seeds_;

    // Pixel (x, y) takes the nearest of its own point and its neighbours' (offsets in the aproned
    // grid).
    template <std::size_t N>
    void Nearest(int x, int y, int cw, const std::array<int, N>& steps) {
        Seed& to = seeds_[static_cast<std::size_t>((y + 1) * cw + x + 1)];
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        Seed best = to;
        for (int step : steps) {
            const Seed& from = *(&to + step);
            const float dx = from.x - fx, dy = from.y - fy;
            if (const float d2 = dx * dx + dy * dy; d2 < best.d2) best = Seed{from.x, from.y, d2};
        }
        to = best;
    }
};

// Kept between glyphs, so baking a language does not allocate per glyph.
DistanceField& Scratch() {
    static DistanceField field;
    return field;
}

// Used when assets/fonts.json cannot be read: the fonts scripts/setup installs.
constexpr const char* kFallbackJson = R"({
  "fonts": {
    "latin": {"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    "cjk": {"file": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "face": 0}
  },
  "languages": [
    {"id": 0, "name": "English", "fonts": ["latin", "cjk"]},
    {"id": 1, "name": "Spanish", "fonts": ["latin", "cjk"]},
    {"id": 2, "name": "Chinese", "fonts": ["cjk", "latin"]},
    {"id": 3, "name": "Japanese", "fonts": ["cjk", "latin"]},
    {"id": 4, "name": "German", "fonts": ["latin", "cjk"]},
    {"id": 5, "name": "French", "fonts": ["latin", "cjk"]},
    {"id": 6, "name": "Russian", "fonts": ["latin", "cjk"]}
  ]
})";

}  // namespace

// ---------------------------------------------------------------------------------------------
// FontFace

FontFace::~FontFace() {
    if (face_) FT_Done_Face(AsFace(face_));
}

bool FontFace::HasGlyph(char32_t cp) const {
    return face_ && FT_Get_Char_Index(AsFace(face_), static_cast<FT_ULong>(cp)) != 0;
}

// ---------------------------------------------------------------------------------------------
// GlyphAtlas

GlyphAtlas::GlyphAtlas(FontFace& face, int pixelSize, bool distanceField)
    : face_(face), pixelSize_(pixelSize), distanceField_(distanceField) {
    FT_Face f = AsFace(face.ftFace());
    // A size of its own: switching a face between sizes re-runs the font's hinting set-up,
    // which would cost every glyph of a scene whose labels alternate sizes.
    FT_Size size = nullptr;
    if (FT_New_Size(f, &size) == 0) {
        size_ = size;
        FT_Activate_Size(size);
    }
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
    ascender_ = static_cast<float>(f->size->metrics.ascender) / 64.0f;
    descender_ = static_cast<float>(f->size->metrics.descender) / 64.0f;
    lineHeight_ = static_cast<float>(f->size->metrics.height) / 64.0f;
}

GlyphAtlas::~GlyphAtlas() {
    if (size_) FT_Done_Size(static_cast<FT_Size>(size_));
}

void GlyphAtlas::NewPage() {
    auto page = std::make_unique<UiTexture>();
    page->id = NextTextureId();
    page->width = kPageSize;
    page->height = kPageSize;
    page->pixels.assign(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
    page->distanceField = distanceField_;
    page->version = 1;
    pages_.push_back(std::move(page));
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

// Shelf packing: glyphs of one size class are close in height, so rows waste little.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    if (pages_.empty()) NewPage();
    if (shelfX_ + w > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kPageSize) NewPage();
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void GlyphAtlas::Expect(char32_t cp) {
    if (absent_.count(cp)) return;
    glyphs_.try_emplace(cp);
    if (!pages_.empty()) return;
    NewPage();
    // Loading one outline (not rendering it) sets up the face at this size: FreeType's hinting
    // state for it is made now, not by the first glyph rendered in play.
    FT_Face f = AsFace(face_.ftFace());
    if (size_) FT_Activate_Size(static_cast<FT_Size>(size_));
    else FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize_));
    if (const FT_UInt index = FT_Get_Char_Index(f, static_cast<FT_ULong>(cp)))
        FT_Load_Glyph(f, index, distanceField_ ? FT_LOAD_NO_HINTING : FT_LOAD_DEFAULT);
}

const AtlasGlyph* GlyphAtlas::Get(char32_t cp) {
    const auto expected = glyphs_.find(cp);
    if (expected != glyphs_.end() && expected->second.rendered) return &expected->second.glyph;
    if (absent_.count(cp)) return nullptr;
    FT_Face f = AsFace(face_.ftFace());
    const FT_UInt index = FT_Get_Char_Index(f, static_cast<FT_ULong>(cp));
    if (index == 0) {
        absent_[cp] = true;
        return nullptr;
    }
    if (size_) FT_Activate_Size(static_cast<FT_Size>(size_));
    else FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize_));
    AtlasGlyph g;
    if (FT_Load_Glyph(f, index, distanceField_ ? FT_LOAD_NO_HINTING : FT_LOAD_DEFAULT) != 0) {
        absent_[cp] = true;
        return nullptr;
    }
    FT_GlyphSlot slot = f->glyph;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    const bool hasInk = slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points > 0;
    if (hasInk && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width > 0 &&
        slot->bitmap.rows > 0) {
        const FT_Bitmap& b = slot->bitmap;
        const unsigned char* pixels = b.buffer;
        int w = static_cast<int>(b.width), h = static_cast<int>(b.rows), pitch = b.pitch;
        float left = static_cast<float>(slot->bitmap_left), top = static_cast<float>(slot->bitmap_top);
        if (distanceField_) {
            DistanceField& field = Scratch();
            field.Make(b.buffer, w, h, b.pitch, FontLibrary::kDistanceFieldSpread);
            pixels = field.out.data();
            w = field.width;
            h = field.height;
            pitch = field.width;
            left -= FontLibrary::kDistanceFieldSpread;
            top += FontLibrary::kDistanceFieldSpread;
        }
        constexpr int kGap = 1;  // keeps neighbours out of each other's filtering
        int x = 0, y = 0;
        if (Place(w + kGap, h + kGap, x, y)) {
            UiTexture& page = *pages_.back();
            // Stored bottom row first, so v grows upwards with the quad (see UiDraw.h).
            for (int r = 0; r < h; ++r) {
                const unsigned char* src = pixels + static_cast<std::ptrdiff_t>(r) * pitch;
                uint8_t* dst = page.pixels.data() + static_cast<std::size_t>(y + (h - 1 - r)) * kPageSize + x;
                std::memcpy(dst, src, static_cast<std::size_t>(w));
            }
            ++page.version;
            g.page = &page;
            g.uv = Rect(static_cast<float>(x) / kPageSize, static_cast<float>(y) / kPageSize,
                        static_cast<float>(w) / kPageSize, static_cast<float>(h) / kPageSize);
            g.left = left;
            g.top = top;
            g.width = static_cast<float>(w);
            g.height = static_cast<float>(h);
        }
    }
    Slot& s = expected != glyphs_.end() ? expected->second : glyphs_[cp];
    s.glyph = g;
    s.rendered = true;
    ++rendered_;
    return &s.glyph;
}

// ---------------------------------------------------------------------------------------------
// FontLibrary

// FreeType makes and frees its buffers for every glyph it renders: from a pool of its own they
// are the same blocks glyph after glyph, so baking in play asks the heap for nothing.
struct FontLibrary::Impl {
    BlockPool blocks;
    FT_MemoryRec_ memory{};
    FT_Library ft = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>, std::less<>> faces;

    Impl() {
        memory.user = &blocks;
        memory.alloc = [](FT_Memory m, long size) { return Blocks(m).Allocate(static_cast<std::size_t>(size)); };
        memory.free = [](FT_Memory m, void* p) { Blocks(m).Free(p); };
        memory.realloc = [](FT_Memory m, long oldSize, long newSize, void* p) {
            return Blocks(m).Reallocate(p, static_cast<std::size_t>(oldSize), static_cast<std::size_t>(newSize));
        };
        if (FT_New_Library(&memory, &ft) != 0) {
            ft = nullptr;
            return;
        }
        FT_Add_Default_Modules(ft);
        FT_Set_Default_Properties(ft);
    }
    ~Impl() {
        faces.clear();
        if (ft) FT_Done_Library(ft);
    }
    static BlockPool& Blocks(FT_Memory m) { return *static_cast<BlockPool*>(m->user); }
};

std::filesystem::path FontLibrary::DefaultFontsFile() { return AssetPath("fonts.json"); }

void FontLibrary::KeepMemoryAhead() { impl_->blocks.KeepRoom(1 << 20); }

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library(DefaultFontsFile());
    return library;
}

FontLibrary::FontLibrary(const std::filesystem::path& fontsJson) : impl_(std::make_unique<Impl>()) {
    if (!impl_->ft) std::cerr << "fonts: FreeType did not start; text will not draw\n";
    nlohmann::ordered_json doc;
    std::filesystem::path base = fontsJson.parent_path();
    try {
        std::ifstream in(fontsJson);
        if (!in) throw std::runtime_error("cannot open " + fontsJson.string());
        doc = nlohmann::ordered_json::parse(in);
        if (!doc.contains("fonts") || !doc.contains("languages")) throw std::runtime_error("no fonts or languages");
    } catch (const std::exception& e) {
        std::cerr << "fonts: " << e.what() << "; using the system fonts\n";
        doc = nlohmann::ordered_json::parse(kFallbackJson);
        base.clear();
    }

    for (const auto& [key, entry] : doc["fonts"].items()) {
        fontOrder_.push_back(key);
        if (!impl_->ft) continue;
        std::filesystem::path file = entry.value("file", std::string{});
        if (file.is_relative() && !base.empty()) file = base / file;
        const long faceIndex = entry.value("face", 0L);
        FT_Face face = nullptr;
        if (FT_New_Face(impl_->ft, file.string().c_str(), faceIndex, &face) != 0) {
            std::cerr << "fonts: cannot open " << file << " for '" << key << "'\n";
            continue;
        }
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        impl_->faces.emplace(key, std::make_unique<FontFace>(key, face));
    }
    languages_.resize(kLanguageCount);
    for (const auto& l : doc["languages"]) {
        const int id = l.value("id", -1);
        if (id < 0 || id >= 64) continue;
        if (id >= static_cast<int>(languages_.size())) languages_.resize(static_cast<std::size_t>(id) + 1);
        LanguageFonts& lf = languages_[static_cast<std::size_t>(id)];
        lf.name = l.value("name", std::string{});
        lf.fonts = l.value("fonts", std::vector<std::string>{});
        lf.sample = l.value("sample", std::string{});
    }
}

FontLibrary::~FontLibrary() {
    atlases_.clear();
    impl_.reset();
}

const LanguageFonts& FontLibrary::language(int language) const {
    if (language < 0 || language >= static_cast<int>(languages_.size())) language = kEnglish;
    return languages_[static_cast<std::size_t>(language)];
}

FontFace* FontLibrary::Face(std::string_view key) {
    auto it = impl_->faces.find(key);
    return it == impl_->faces.end() ? nullptr : it->second.get();
}

FontFace* FontLibrary::PrimaryFace(int lang, std::string_view preferred) {
    if (!preferred.empty())
        if (FontFace* f = Face(preferred)) return f;
    for (const std::string& key : language(Resolve(lang)).fonts)
        if (FontFace* f = Face(key)) return f;
    for (const std::string& key : fontOrder_)
        if (FontFace* f = Face(key)) return f;
    return nullptr;
}

FontFace* FontLibrary::FaceFor(char32_t cp, int lang, std::string_view preferred) {
    if (!preferred.empty())
        if (FontFace* f = Face(preferred); f && f->HasGlyph(cp)) return f;
    for (const std::string& key : language(Resolve(lang)).fonts)
        if (FontFace* f = Face(key); f && f->HasGlyph(cp)) return f;
    for (const std::string& key : fontOrder_)
        if (FontFace* f = Face(key); f && f->HasGlyph(cp)) return f;
    return nullptr;
}

GlyphAtlas& FontLibrary::Atlas(FontFace& face, int pixelSize, bool distanceField) {
    auto key = std::make_tuple(static_cast<const FontFace*>(&face), pixelSize, distanceField);
    auto it = atlases_.find(key);
    if (it == atlases_.end())
        it = atlases_.emplace(key, std::make_unique<GlyphAtlas>(face, pixelSize, distanceField)).first;
    return *it->second;
}

uint64_t FontLibrary::LookupKey(char32_t cp, int lang, std::string_view preferred, int sizeClass,
                                bool distanceField) const {
    lang = Resolve(lang);
    uint64_t font = 0;  // a preferred font that does not exist is no preference
    for (std::size_t i = 0; i < fontOrder_.size(); ++i)
        if (fontOrder_[i] == preferred) font = i + 1;
    return static_cast<uint64_t>(cp) | static_cast<uint64_t>(lang & 0x3F) << 21 | (font & 0xFF) << 27 |
           static_cast<uint64_t>(sizeClass & 0xFF) << 35 | static_cast<uint64_t>(distanceField) << 43;
}

namespace {
// The lookup of a glyph queued to bake later: its entry is made, its glyph not rendered yet.
const AtlasGlyph queuedGlyph;
}  // namespace

bool FontLibrary::Baked(uint64_t key) const {
    const auto it = glyphLookups_.find(key);
    return it != glyphLookups_.end() && it->second != &queuedGlyph;
}

const AtlasGlyph* FontLibrary::Glyph(char32_t cp, int lang, std::string_view preferred, int sizeClass,
                                     bool distanceField) {
    lang = Resolve(lang);
    const uint64_t key = LookupKey(cp, lang, preferred, sizeClass, distanceField);
    const auto it = glyphLookups_.find(key);
    if (it != glyphLookups_.end() && it->second != &queuedGlyph) return it->second;
    const AtlasGlyph* g = nullptr;
    if (FontFace* f = FaceFor(cp, lang, preferred)) g = Atlas(*f, sizeClass, distanceField).Get(cp);
    if (it != glyphLookups_.end()) it->second = g;
    else glyphLookups_.emplace(key, g);
    return g;
}

std::size_t FontLibrary::glyphCount() const {
    std::size_t n = 0;
    for (const auto& [key, atlas] : atlases_) n += atlas->glyphCount();
    return n;
}

namespace {
// The code points of a text that draw a glyph (or a gap), as layout sees them.
template <class F>
bool AllDrawn(std::string_view utf8, F&& f) {
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, at);
        if (cp != U'\n' && cp != U'\r' && !f(cp == U'\t' ? U' ' : cp)) return false;
    }
    return true;
}
}  // namespace

void FontLibrary::Bake(std::string_view utf8, int lang, std::string_view preferred, int sizeClass,
                       bool distanceField) {
    AllDrawn(utf8, [&](char32_t cp) {
        Glyph(cp, lang, preferred, sizeClass, distanceField);
        return true;
    });
}

bool FontLibrary::Holds(std::string_view utf8, int lang, std::string_view preferred, int sizeClass,
                        bool distanceField) const {
    return AllDrawn(utf8, [&](char32_t cp) {
        return Baked(LookupKey(cp, lang, preferred, sizeClass, distanceField));
    });
}

void FontLibrary::BakeLater(std::string_view utf8, int lang, std::string_view preferred, int sizeClass,
                            bool distanceField) {
    lang = Resolve(lang);
    std::string_view font;  // the library's own copy: the queue outlives the caller's text
    for (const std::string& key : fontOrder_)
        if (key == preferred) font = key;
    AllDrawn(utf8, [&](char32_t cp) {
        const uint64_t key = LookupKey(cp, lang, font, sizeClass, distanceField);
        if (Baked(key)) return true;
        queue_.push_back({cp, lang, font, sizeClass, distanceField});
        // Its lookup, atlas and atlas entry are made now, so baking it in play allocates nothing.
        glyphLookups_.try_emplace(key, &queuedGlyph);
        if (FontFace* f = FaceFor(cp, lang, font)) Atlas(*f, sizeClass, distanceField).Expect(cp);
        return true;
    });
}

void FontLibrary::BakeQueued(double seconds) {
    if (queueNext_ >= queue_.size()) return;
    const auto start = std::chrono::steady_clock::now();
    bool rendered = false;
    for (; queueNext_ < queue_.size(); ++queueNext_) {
        const Queued& q = queue_[queueNext_];
        if (Baked(LookupKey(q.codePoint, q.language, q.font, q.sizeClass, q.distanceField))) continue;
        if (rendered && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
            return;
        Glyph(q.codePoint, q.language, q.font, q.sizeClass, q.distanceField);
        rendered = true;
    }
    DropQueued();  // keeps its capacity for the next time
}

bool FontLibrary::ShowLanguage(int lang) {
    if (lang == shownLanguage_) return false;
    shownLanguage_ = lang;
    return true;
}

int FontLibrary::SizeClass(float pixels, bool distanceField) {
    if (distanceField) return kDistanceFieldSize;
    static constexpr int kSteps[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
    for (int s : kSteps)
        if (pixels <= static_cast<float>(s) + 0.01f) return s;
    return kSteps[std::size(kSteps) - 1];
}

std::vector<const UiTexture*> FontLibrary::Pages() const {
    std::vector<const UiTexture*> out;
    for (const auto& [key, atlas] : atlases_)
        for (int i = 0; i < atlas->pageCount(); ++i) out.push_back(&atlas->page(i));
    return out;
}

}  // namespace engine
