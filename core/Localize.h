#pragma once
// Puts the text and font of one text number into a text widget each time the widget's object
// becomes active. A widget that stays on keeps its language; screens that change the language
// switch their objects off and on again.
#include <cstdint>

#include "engine/object/GameObject.h"
#include "engine/text/Labels.h"

namespace core {

template <class Widget, bool DistanceField>
class LocalizeBase : public engine::Behaviour {
public:
    int32_t TextNumber = 0;
    Widget* TextView = nullptr;  // defaults to the widget of that kind on the same object

    void OnWake() override {
        if (!TextView) TextView = gameObject().template Get<Widget>();
    }
    void OnEnabled() override { Fill(); }

private:
    void Fill();
};

using LocalizeText = LocalizeBase<engine::Label, false>;                // plain UI label
using LocalizeTextPro = LocalizeBase<engine::WorldTextLabel, true>;     // text in the 3D scene
using LocalizeTextProUI = LocalizeBase<engine::DistanceFieldLabel, true>;  // distance-field UI label

extern template class LocalizeBase<engine::Label, false>;
extern template class LocalizeBase<engine::WorldTextLabel, true>;
extern template class LocalizeBase<engine::DistanceFieldLabel, true>;

}  // namespace core
