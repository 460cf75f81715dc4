#include "core/Localize.h"

#include "core/AllMaster.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/FontLibrary.h"

namespace core {

namespace {

// The glyphs of the language shown are in the atlases before a frame needs them: at the first
// fill, and at the first fill after the language changed (before that frame lays anything out),
// every text the scene may show in it is baked.
void BakeLanguage(engine::Runtime& runtime, int language) {
    if (engine::FontLibrary::Shared().ShowLanguage(language)) engine::BakeSceneText(runtime);
}

}  // namespace

template <class Widget, bool DistanceField>
void LocalizeBase<Widget, DistanceField>::Fill() {
    AllMaster* m = *AllMaster::master;
    if (!m || !TextView) return;
    BakeLanguage(runtime(), m->Language);
    // Straight from the table: the label has room for every language's text (the bake made it).
    const data* d = m->Entry(TextNumber);
    TextView->SetFont(d ? std::string_view(DistanceField ? d->fontAsset : d->font) : std::string_view());
    TextView->SetText(d ? std::string_view(d->text) : std::string_view());
    TextView->SetLanguage(m->Language);  // missing glyphs fall back in this language's font order
}

template <class Widget, bool DistanceField>
std::pair<std::string_view, std::string_view> LocalizeBase<Widget, DistanceField>::textIn(int language) const {
    const AllMaster* m = *AllMaster::master;
    const data* d = m && m->GS ? m->GS->Entry(TextNumber, language) : nullptr;
    if (!d) return {};
    return {d->text, DistanceField ? d->fontAsset : d->font};
}

template class LocalizeBase<engine::Label, false>;
template class LocalizeBase<engine::WorldTextLabel, true>;
template class LocalizeBase<engine::DistanceFieldLabel, true>;

namespace {
// Depth first through what is showing; no list is made, so a change in play allocates nothing.
void RefillUnder(engine::GameObject& o) {
    if (!o.IsActive()) return;
    for (const auto& c : o.components()) {
        auto* b = engine::As<engine::Behaviour>(c.get());
        if (!b || !b->isActiveAndEnabled()) continue;
        if (auto* l = engine::As<LocalizeText>(b)) l->Fill();
        else if (auto* w = engine::As<LocalizeTextPro>(b)) w->Fill();
        else if (auto* d = engine::As<LocalizeTextProUI>(b)) d->Fill();
    }
    for (engine::Transform* child : o.transform().children()) RefillUnder(child->gameObject());
}
}  // namespace

void RefillShownText(engine::Runtime& runtime) {
    AllMaster* m = *AllMaster::master;
    if (!m) return;
    BakeLanguage(runtime, m->Language);
    runtime.ForEachRoot([](engine::GameObject& root) { RefillUnder(root); });
}

std::string Word(std::string_view key, const char* fallback) {
    const GameSettings& table = GameSettings::Default();
    const int n = table.NumberOf(key);
    if (n < 0) return fallback;
    std::string text;
    if (AllMaster* m = *AllMaster::master; m && m->GS) text = m->GetText(n);
    else if (const data* d = table.Text[static_cast<std::size_t>(n)].ForLanguage(0)) text = d->text;
    return text.empty() ? fallback : text;
}

}  // namespace core
