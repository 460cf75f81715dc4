#pragma once
// Puts the text and font of one text number into a text widget each time the widget's object
// becomes active. A widget that stays on keeps its language; screens that change the language
// switch their objects off and on again, then RefillShownText re-fills everything else showing. The first fill in a language bakes the glyphs of every
// text the scene may show in it, so no frame renders them.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/GameObject.h"
#include "engine/text/Labels.h"

namespace core {

// A word of the table by its key, in the player's language (English before the hub has set
// one); the fallback when the table lacks the key. For texts fixed when a game scene is built.
std::string Word(std::string_view key, const char* fallback);

// After a language change: every localized text showing, in the scene and in the objects kept
// across scenes, is filled again in the new language, its glyphs baked before any is laid out.
void RefillShownText(engine::Runtime& runtime);

template <class Widget, bool DistanceField>
class LocalizeBase : public engine::Behaviour, public engine::FillsText {
public:
    int32_t TextNumber = 0;
    Widget* TextView = nullptr;  // defaults to the widget of that kind on the same object

    void OnWake() override {
        if (!TextView) TextView = gameObject().template Get<Widget>();
    }
    void OnEnabled() override { Fill(); }

    engine::Behaviour* filledLabel() const override {
        return TextView ? TextView : gameObject().template Get<Widget>();
    }
    std::pair<std::string_view, std::string_view> textIn(int language) const override;

    // Puts the text of the language now chosen into the widget (what turning on does).
    void Fill();
};

using LocalizeText = LocalizeBase<engine::Label, false>;                // plain UI label
using LocalizeTextPro = LocalizeBase<engine::WorldTextLabel, true>;     // text in the 3D scene
using LocalizeTextProUI = LocalizeBase<engine::DistanceFieldLabel, true>;  // distance-field UI label

extern template class LocalizeBase<engine::Label, false>;
extern template class LocalizeBase<engine::WorldTextLabel, true>;
extern template class LocalizeBase<engine::DistanceFieldLabel, true>;

}  // namespace core
