#pragma once
// Keeps a window's real-time frames to the display's refresh rate. With vsync the swap already
// waits for the display and the pacer finds nothing left to wait; where the driver gives none
// (a virtual display, software GL) the pacer sleeps out the rest of each frame instead of
// letting the loop draw hundreds of pictures a second. Frames keep their real length.
#include <memory>

namespace frontend {

class FramePacer {
public:
    // Where the pacer reads the time and sleeps: the steady clock, or a test's.
    class Clock {
    public:
        virtual ~Clock() = default;
        virtual double Now() = 0;  // seconds
        virtual void Sleep(double seconds) = 0;
    };
    static constexpr double kDefaultRefreshHz = 60.0;

    // Refresh rates of 0 or less (the display does not say) count as kDefaultRefreshHz.
    explicit FramePacer(double refreshHz, Clock* clock = nullptr);

    // At the start of a frame: the real seconds since the last frame began (one period for the
    // first frame, and the first after Restart).
    double BeginFrame();
    // At the end of a frame, after the swap: sleeps out what is left of the frame's period.
    void EndFrame();
    // After a pause (a hidden window): the time away is not a frame.
    void Restart() { started_ = false; }

    double period() const { return period_; }

private:
    std::unique_ptr<Clock> own_;
    Clock* clock_;
    double period_;
    double frameStart_ = 0.0;
    bool started_ = false;
};

}  // namespace frontend
