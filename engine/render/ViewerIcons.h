#pragma once
// The stereo view's close (an X) and settings (a gear) icons, as one distance-field texture:
// drawn at whatever size the buttons have on the screen, their edges stay sharp.
#include "engine/math/Rect.h"
#include "engine/ui/UiDraw.h"

namespace engine {

struct ViewerIcons {
    static constexpr int kCell = 64;  // pixels of each icon's square
    UiTexture texture;                // the X on the left, the gear on the right
    Rect close, gear;                 // their texture coordinates

    ViewerIcons();
};

}  // namespace engine
