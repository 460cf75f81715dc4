/*
 * Two process-wide pointers follow the press; a scope puts back the pressed one it found, so
 * nested presses unwind, and leaves the last.
 */
#include "engine/ui/UiEvents.h"

namespace engine {

namespace {
GameObject* g_pressed = nullptr;
GameObject* g_lastPressed = nullptr;
}  // namespace

GameObject* UiEvents::pressed() { return g_pressed; }
GameObject* UiEvents::lastPressed() { return g_lastPressed; }

UiEvents::PressScope::PressScope(GameObject& control) : previous_(g_pressed) {
    g_pressed = &control;
    g_lastPressed = &control;
}

UiEvents::PressScope::~PressScope() { g_pressed = previous_; }

}  // namespace engine
