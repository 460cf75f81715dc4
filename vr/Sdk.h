#pragma once
// How the scene being played was entered, read from the app-wide object. A game scene opened
// without the hub (a test, a scene picked on the command line) has no app-wide object: it then
// counts as entered in the mode its own name gives ("N" viewer, "N.1" phone), and a lobby
// visit still makes the next games skip their countdown.
#include <cstdint>

namespace vr {

// 0: the viewer runtime renders; 1: the app's own split screen.
int32_t CurrentSdk();
bool SkipLoadingScreen();
// What the lobby does when it starts.
void SetSkipLoadingScreen();

}  // namespace vr
