#include "core/Localize.h"

#include "core/AllMaster.h"

namespace core {

template <class Widget, bool DistanceField>
void LocalizeBase<Widget, DistanceField>::Fill() {
    AllMaster* m = *AllMaster::master;
    if (!m || !TextView) return;
    auto font = DistanceField ? m->GetFontAsset(TextNumber) : m->GetFont(TextNumber);
    TextView->font = font.value_or(std::string());
    TextView->text = m->GetText(TextNumber);
    TextView->language = m->Language;  // missing glyphs fall back in this language's font order
}

template class LocalizeBase<engine::Label, false>;
template class LocalizeBase<engine::WorldTextLabel, true>;
template class LocalizeBase<engine::DistanceFieldLabel, true>;

}  // namespace core
