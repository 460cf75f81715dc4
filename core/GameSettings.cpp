/*
 * Turns the localization JSON into an in-memory table and answers look-ups by text number and
 * language, or by key. Load adds to Text and keys in step, so a row's position in the file is its
 * text number in both. The fonts are read once per language and then copied into each row, which
 * lets a single entry supply everything a label needs.
 */
#include "core/GameSettings.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <nlohmann/json.hpp>

#include "engine/object/Shared.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"

namespace core {

namespace {
// Column names in the file, in language-number order.
constexpr const char* kColumns[] = {"en", "es", "zh", "ja", "de", "fr", "ru"};
}  // namespace

// The case order has to match kColumns, because Load uses one index for both: column 2, "zh", is
// stored through case 2 in Chinese.
const data* Languages::ForLanguage(int language) const {
    switch (language) {
        case 0: return &English;
        case 1: return &Spanish;
        case 2: return &Chinese;
        case 3: return &Japanese;
        case 4: return &German;
        case 5: return &French;
        case 6: return &Russian;
        default: return nullptr;
    }
}

const data* GameSettings::Entry(int textNumber, int language) const {
    // The negative test comes before the cast, so the -1 that NumberOf gives for an unknown key
    // ends here as null instead of becoming a huge index.
    if (textNumber < 0 || textNumber >= static_cast<int>(Text.size())) return nullptr;
    return Text[static_cast<std::size_t>(textNumber)].ForLanguage(language);
}

int GameSettings::NumberOf(std::string_view key) const {
    // If two rows share a key, the first one wins.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return static_cast<int>(i);
    return -1;
}

GameSettings GameSettings::Load(const std::filesystem::path& file, engine::Log& log) {
    GameSettings gs;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open the file");
        // Read whole, then parsed: quicker than parsing from the stream, at every scene's start.
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        nlohmann::json doc = nlohmann::json::parse(text);
        // Fonts per language column, the same for every text.
        const nlohmann::json& fonts = doc.at("fonts");
        std::array<std::string, 7> font, fontAsset;
        for (int lang = 0; lang < 7; ++lang) {
            // at() throws when a language has no font entry, which abandons the whole load;
            // value() only fills in a default for a missing name.
            const nlohmann::json& f = fonts.at(kColumns[lang]);
            font[static_cast<std::size_t>(lang)] = f.value("font", std::string());
            fontAsset[static_cast<std::size_t>(lang)] = f.value("fontAsset", font[static_cast<std::size_t>(lang)]);
        }
        for (const nlohmann::json& row : doc.at("texts")) {
            Languages l;
            for (int lang = 0; lang < 7; ++lang) {
                data* d = l.ForLanguage(lang);
                d->text = row.value(kColumns[lang], std::string());
                d->font = font[static_cast<std::size_t>(lang)];
                d->fontAsset = fontAsset[static_cast<std::size_t>(lang)];
            }
            gs.keys.push_back(row.value("key", std::string()));
            gs.Text.push_back(std::move(l));
        }
    } catch (const std::exception& e) {
        log.Error("The localization table " + file.string() + " could not be read: " + e.what());
        // Rows read before the failure are dropped, so callers get a complete table or an empty
        // one, never half of it.
        gs = GameSettings{};
    }
    return gs;
}

const GameSettings& GameSettings::Default() {
    static engine::Shared<std::shared_ptr<GameSettings>> table{nullptr};
    // A failed load also stores a table, an empty one, so the file is not read again on the next
    // call.
    if (!*table) {
        engine::Log quiet;
        quiet.SetEcho(false);
        engine::Log& log = engine::Runtime::HasCurrent() ? engine::Runtime::Current().log() : quiet;
        *table = std::make_shared<GameSettings>(Load(engine::AssetPath("localization.json"), log));
    }
    return **table;
}

}  // namespace core
