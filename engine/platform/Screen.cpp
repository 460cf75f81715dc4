/*
 * Holds the screen state and logs changes to it. Between Hold and Release an orientation request
 * is only remembered; Release returns the last one without applying it, so the caller has to pass
 * it to SetOrientation.
 */
#include "engine/platform/Screen.h"

#include <string>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {

const char* OrientationName(Orientation o) {
    switch (o) {
        case Orientation::Portrait: return "portrait";
        case Orientation::PortraitUpsideDown: return "portrait-upside-down";
        case Orientation::LandscapeLeft: return "landscape-left";
        case Orientation::LandscapeRight: return "landscape-right";
    }
    return "unknown";
}

void Screen::SetOrientation(Orientation o) {
    if (held_) {
        asked_ = o;
        return;
    }
    if (o == orientation_) return;
    orientation_ = o;
    log_.Debug(std::string("Screen orientation: ") + OrientationName(o));
    // The window follows: portrait is tall, landscape is wide.
    bool wide = width_ > height_;
    // From 540x960, LandscapeLeft swaps the size to 960x540; turning on to LandscapeRight then
    // leaves it alone.
    if (IsLandscape(o) != wide) SetSize(height_, width_);
}

void Screen::Hold() {
    held_ = true;
    // A new hold must not hand out a request left from an earlier one.
    asked_.reset();
}

std::optional<Orientation> Screen::Release() {
    held_ = false;
    return std::exchange(asked_, std::nullopt);
}

void Screen::SetSleepTimeout(int seconds) {
    sleepTimeout_ = seconds;
    log_.Debug("Screen sleep timeout: " + (seconds == kNeverSleep ? std::string("never") : std::to_string(seconds)));
}

void Screen::SetBrightness(float value) {
    brightness_ = value;
    log_.Debug("Screen brightness: " + std::to_string(value));
}

}  // namespace engine
