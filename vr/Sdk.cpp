/*
 * Tells how the current scene was entered and keeps the flag that skips the countdown, using the
 * app-wide object when there is one. Setter and getter pick their store by the same test, so a
 * flag set before that object exists is not seen once it does.
 */
#include "vr/Sdk.h"

#include <string>

#include "core/AllMaster.h"
#include "engine/object/Shared.h"
#include "engine/runtime/Runtime.h"

namespace vr {

namespace {
// The skip flag of a run with no app-wide object.
engine::Shared<bool> skipWithoutHub{false};
}  // namespace

int32_t CurrentSdk() {
    if (core::AllMaster* m = *core::AllMaster::master) return m->SDK;
    if (!engine::Runtime::HasCurrent()) return 0;
    const std::string& scene = engine::Runtime::Current().activeSceneName();
    // "4.1" and "Demo.1" give phone mode, "10" and "LobbyCB" viewer mode. "Lobby" is named
    // outright because it lacks the ending.
    const bool phone = scene == "Lobby" || (scene.size() > 2 && scene.compare(scene.size() - 2, 2, ".1") == 0);
    return phone ? 1 : 0;
}

bool SkipLoadingScreen() {
    if (core::AllMaster* m = *core::AllMaster::master) return m->SkipLoadingScreen;
    return *skipWithoutHub;
}

void SetSkipLoadingScreen() {
    if (core::AllMaster* m = *core::AllMaster::master) m->SkipLoadingScreen = true;
    else *skipWithoutHub = true;
}

}  // namespace vr
