#pragma once
// One press told apart by how long it is held: let go before kHoldSeconds it is a tap (on the
// frame it ends); held that long it is a hold (once, on the frame it gets there) and its release
// is nothing more. A press that wanders off where it began (a drag) or that something else took
// (a button under the finger) is neither.
#include "engine/math/Vec.h"

namespace engine {

class LongPress {
public:
    static constexpr float kHoldSeconds = 1.0f;
    // How far a finger may wander, in pixels, and still be holding still.
    static constexpr float kSlopPixels = 16.0f;

    // Once a frame: whether the press is down, where, and the real seconds the frame lasted.
    void Update(bool down, Vec2 position, float seconds);
    // This press is neither a tap nor a hold any more.
    void Cancel() { live_ = false; }

    bool tapped() const { return tapped_; }
    bool held() const { return held_; }

private:
    bool down_ = false;
    bool live_ = false;  // still a tap or a hold to be
    bool tapped_ = false, held_ = false;
    float seconds_ = 0.0f;
    Vec2 start_;
};

}  // namespace engine
