#pragma once
// What the UI knows about the press being handled. A card's play button binding asks for the
// control being pressed to find its card, the same for a real touch and a scripted press.
#include <functional>

namespace engine {

class GameObject;

class UiEvents {
public:
    // The object of the control whose bindings are running; null outside a press.
    static GameObject* pressed();
    // The last control pressed in this process (kept after its bindings finish).
    static GameObject* lastPressed();

    // Marks `control` as being pressed for the scope's lifetime; nests.
    class PressScope {
    public:
        explicit PressScope(GameObject& control);
        ~PressScope();
        PressScope(const PressScope&) = delete;
        PressScope& operator=(const PressScope&) = delete;

    private:
        GameObject* previous_;
    };
};

}  // namespace engine
