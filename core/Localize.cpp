#include "core/Localize.h"

#include "core/AllMaster.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/FontLibrary.h"

namespace core {

namespace {

// Every text of the table in a language, for the font library to bake ahead of the frames.
void TableTexts(int language, const engine::FontLibrary::TextSink& take) {
    const AllMaster* m = *AllMaster::master;
    if (!m || !m->GS) return;
    for (const Languages& l : m->GS->Text)
        if (const data* d = l.ForLanguage(language)) take({d->text, d->font, d->fontAsset});
}

const data* EntryIn(int32_t textNumber, int language) {
    const AllMaster* m = *AllMaster::master;
    if (!m || !m->GS || textNumber < 0 || textNumber >= static_cast<int32_t>(m->GS->Text.size())) return nullptr;
    return m->GS->Text[static_cast<std::size_t>(textNumber)].ForLanguage(language);
}

// The glyphs of the language shown are in the atlases before a frame needs them: at the first
// fill, and at the first fill after the language changed (before that frame lays anything out).
void BakeLanguage(engine::Runtime& runtime, int language) {
    static const bool added = [] {
        engine::FontLibrary::Shared().AddTextSource(TableTexts);
        return true;
    }();
    (void)added;
    if (engine::FontLibrary::Shared().BakeLanguage(language)) engine::BakeSceneText(runtime);
}

}  // namespace

template <class Widget, bool DistanceField>
void LocalizeBase<Widget, DistanceField>::Fill() {
    AllMaster* m = *AllMaster::master;
    if (!m || !TextView) return;
    BakeLanguage(runtime(), m->Language);
    auto font = DistanceField ? m->GetFontAsset(TextNumber) : m->GetFont(TextNumber);
    TextView->font = font.value_or(std::string());
    TextView->text = m->GetText(TextNumber);
    TextView->language = m->Language;  // missing glyphs fall back in this language's font order
}

template <class Widget, bool DistanceField>
std::pair<std::string_view, std::string_view> LocalizeBase<Widget, DistanceField>::textIn(int language) const {
    const data* d = EntryIn(TextNumber, language);
    if (!d) return {};
    return {d->text, DistanceField ? d->fontAsset : d->font};
}

template class LocalizeBase<engine::Label, false>;
template class LocalizeBase<engine::WorldTextLabel, true>;
template class LocalizeBase<engine::DistanceFieldLabel, true>;

}  // namespace core
