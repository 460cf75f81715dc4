#pragma once
// The localization table: for each text number, one entry per language with the text and the
// fonts that can draw it. Loaded from assets/localization.json.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Log;
}

namespace core {

// One language's entry for one text number.
struct data {
    std::string font;       // font for the plain UI label (a key of fonts.json)
    std::string fontAsset;  // font for the distance-field labels
    std::string text;
};

// One text number: an entry per language, in language-number order.
struct Languages {
    data English, Spanish, Chinese, Japanese, German, French, Russian;

    // Entry of language 0..6; nullptr outside that range.
    const data* ForLanguage(int language) const;
    data* ForLanguage(int language) {
        return const_cast<data*>(static_cast<const Languages*>(this)->ForLanguage(language));
    }
};

struct GameSettings {
    std::vector<Languages> Text;
    std::vector<std::string> keys;  // a short name per text number, for builders and reviewers

    // The text number of a key, or -1.
    int NumberOf(std::string_view key) const;
    // One text number's entry in a language; nullptr outside the table or the seven languages.
    const data* Entry(int textNumber, int language) const;

    static GameSettings Load(const std::filesystem::path& file, engine::Log& log);
    // The table of this app, loaded once per run.
    static const GameSettings& Default();
};

}  // namespace core
