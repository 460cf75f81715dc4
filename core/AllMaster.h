#pragma once
// The one app-wide object: the current language and the text look-ups, and how a freshly loaded
// game scene was entered (the rendering mode and the lobby's skip flag). It lives on an object
// of the hub scene and survives every later scene change.
#include <cstdint>
#include <optional>
#include <string>

#include "core/GameSettings.h"
#include "core/Keys.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Shared.h"

namespace core {

class AllMaster : public engine::Behaviour {
public:
    static constexpr const char* LANGUAGE = core::LANGUAGE;

    // The hub has started once in this run; never cleared.
    static inline engine::Shared<bool> MasterLoaded{false};
    // The live instance.
    static inline engine::Shared<AllMaster*> master{nullptr};

    const GameSettings* GS = nullptr;  // the localization table, set with the scene
    int32_t Language = 0;
    int32_t SDK = 0;                   // 0: the viewer runtime renders; 1: our own split screen
    bool SkipLoadingScreen = false;    // set by the lobby: games skip their countdown

    void OnWake() override;
    void OnRemoved() override;

    void SetLanguage(int32_t language);
    std::string GetText(int32_t text_number) const;
    // No font outside the seven languages.
    std::optional<std::string> GetFont(int32_t text_number) const;
    std::optional<std::string> GetFontAsset(int32_t text_number) const;
    // The table's entry in the current language, or null: its text and fonts without a copy.
    const data* Entry(int32_t text_number) const;
    // A sign-in service hook; there is no such service, so it does nothing.
    void SignIn() {}
};

}  // namespace core
