#pragma once
// The phone's screen as the games see it: orientation, size, sleep timeout and brightness.
// The front end follows the orientation (portrait hub, landscape games).
#include <cstdint>
#include <optional>

namespace engine {

enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

inline bool IsLandscape(Orientation o) {
    return o == Orientation::LandscapeLeft || o == Orientation::LandscapeRight;
}

const char* OrientationName(Orientation o);

class Log;

class Screen {
public:
    explicit Screen(Log& log) : log_(log) {}

    Orientation orientation() const { return orientation_; }
    void SetOrientation(Orientation o);
    // While held, an orientation asked for is kept aside and the screen stays as it is: a scene
    // built out of sight turns the screen when it is shown. Release gives what was asked, if any.
    void Hold();
    std::optional<Orientation> Release();

    int width() const { return width_; }
    int height() const { return height_; }
    // Set by the front end when the window changes size.
    void SetSize(int width, int height) { width_ = width; height_ = height; }
    float aspect() const { return height_ > 0 ? static_cast<float>(width_) / height_ : 1.0f; }

    // -1 means never sleep, as the phone's setting does.
    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int seconds);
    float brightness() const { return brightness_; }
    void SetBrightness(float value);

    static constexpr int kNeverSleep = -1;

private:
    Log& log_;
    Orientation orientation_ = Orientation::Portrait;
    bool held_ = false;
    std::optional<Orientation> asked_;  // while held
    int width_ = 540;
    int height_ = 960;
    int sleepTimeout_ = 0;
    float brightness_ = 1.0f;
};

}  // namespace engine
