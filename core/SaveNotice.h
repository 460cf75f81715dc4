#pragma once
// A short notice over the view, in hub and games alike, each time the player's progress could
// not be saved, saying why. It lives beside the app-wide object, so it is kept across scenes.
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/prefs/Preferences.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace core {

class AllMaster;

class SaveNotice : public engine::Behaviour {
public:
    static constexpr float kShownSeconds = 4.0f;

    engine::GameObject* Panel = nullptr;  // shown while the notice is up
    engine::Label* Message = nullptr;

    void OnFrame() override;

    // "Progress could not be saved: ..." in the language of `master`.
    static std::string TextFor(const AllMaster& master, engine::Preferences::Trouble trouble);
    // The notice's objects under `parent`, hidden.
    static SaveNotice& Build(engine::GameObject& parent);

private:
    int seen_ = 0;
    double hideAt_ = 0.0;
};

}  // namespace core
