/*
 * Looks on its own object at wake for the first component that implements GoesHome, unless one was
 * set beforehand, and polls Escape while SDK is 1.
 */
#include "home/BackEvent.h"

#include "core/AllMaster.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"

namespace home {

void BackEvent::OnWake() {
    if (controller) return;
    for (const auto& c : gameObject().components())
        if (auto* g = engine::As<GoesHome>(c.get())) {
            controller = g;
            break;
        }
}

void BackEvent::OnFrame() {
    core::AllMaster* m = *core::AllMaster::master;
    if (controller && m && m->SDK == 1 && input().GetKey(engine::Key::Escape)) controller->GoHomeScene();
}

}  // namespace home
