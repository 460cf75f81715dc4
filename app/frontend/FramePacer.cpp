/*
 * Measures each frame from its start and sleeps until one period has passed, so BeginFrame must
 * come before EndFrame in each frame.
 */
#include "app/frontend/FramePacer.h"

#include <chrono>
#include <thread>

namespace frontend {

namespace {

class SteadyClock : public FramePacer::Clock {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void Sleep(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

}  // namespace

// clock_ reads own_, so own_ must stay declared before it.
FramePacer::FramePacer(double refreshHz, Clock* clock)
    : own_(clock ? nullptr : std::make_unique<SteadyClock>()),
      clock_(clock ? clock : own_.get()),
      period_(1.0 / (refreshHz > 0.0 ? refreshHz : kDefaultRefreshHz)) {}

double FramePacer::BeginFrame() {
    const double now = clock_->Now();
    const double seconds = started_ ? now - frameStart_ : period_;
    frameStart_ = now;
    started_ = true;
    return seconds;
}

void FramePacer::EndFrame() {
    // One sleep to the frame's end, never a spin on the clock.
    const double left = frameStart_ + period_ - clock_->Now();
    // At 60 Hz, 10 ms of work leaves about 6.7 ms to sleep. A late frame sleeps not at all, and
    // its delay is not made up later.
    if (left > 0.0) clock_->Sleep(left);
}

}  // namespace frontend
