/*
 * Sorts a press, sampled once a frame, into a tap or a hold; live_ is true while either is still
 * possible.
 */
#include "engine/input/LongPress.h"

namespace engine {

void LongPress::Update(bool down, Vec2 position, float seconds) {
    tapped_ = held_ = false;
    if (down && !down_) {
        live_ = true;
        seconds_ = 0.0f;
        start_ = position;
    } else if (down) {
        seconds_ += seconds;
        // Tested before the hold, so straying on the frame that reaches kHoldSeconds still rules
        // the hold out.
        if (live_ && (position - start_).Length() > kSlopPixels) live_ = false;
        if (live_ && seconds_ >= kHoldSeconds) {
            held_ = true;
            live_ = false;
        }
    } else if (down_) {
        tapped_ = live_;
        live_ = false;
    }
    down_ = down;
}

}  // namespace engine
