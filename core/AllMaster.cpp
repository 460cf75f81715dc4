#include "core/AllMaster.h"

#include "engine/prefs/Preferences.h"
#include "engine/runtime/Runtime.h"

namespace core {

void AllMaster::OnWake() {
    // A live instance is what counts, not only the hub's mark: a hub replaced before its
    // start-up ran must not leave a second instance behind.
    if (!*master) {
        runtime().KeepAcrossScenes(gameObject());
        Language = prefs().GetInt(LANGUAGE);
        *master = this;
        return;
    }
    // The hub loaded again: the first instance stays, refreshed as if it had just woken, and
    // takes this scene's starting values of the entry flags.
    AllMaster* live = *master;
    live->Language = prefs().GetInt(LANGUAGE);
    live->SDK = SDK;
    live->SkipLoadingScreen = SkipLoadingScreen;
    if (!live->GS) live->GS = GS;
    runtime().Remove(gameObject());
}

void AllMaster::OnRemoved() {
    if (*master == this) *master = nullptr;
}

void AllMaster::SetLanguage(int32_t language) {
    Language = language;
    prefs().SetInt(LANGUAGE, language);
    prefs().Save();
}

const data* AllMaster::Entry(int32_t text_number) const {
    return GS ? GS->Entry(text_number, Language) : nullptr;
}

std::string AllMaster::GetText(int32_t text_number) const {
    const data* d = Entry(text_number);
    return d ? d->text : std::string();
}

std::optional<std::string> AllMaster::GetFont(int32_t text_number) const {
    const data* d = Entry(text_number);
    return d ? std::optional<std::string>(d->font) : std::nullopt;
}

std::optional<std::string> AllMaster::GetFontAsset(int32_t text_number) const {
    const data* d = Entry(text_number);
    return d ? std::optional<std::string>(d->fontAsset) : std::nullopt;
}

}  // namespace core
