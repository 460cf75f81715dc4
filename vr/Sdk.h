#pragma once
// How the scene being played was entered, read from the app-wide object. A game scene opened
// without the hub (a test, a scene picked on the command line) has no app-wide object: it then
// counts as entered from the hub, in the mode its own name gives ("N" viewer, "N.1" phone).
#include <cstdint>

namespace vr {

// 0: the viewer runtime renders; 1: the app's own split screen.
int32_t CurrentSdk();
bool SkipLoadingScreen();

}  // namespace vr
