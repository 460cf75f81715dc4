#pragma once
// Runs the app in a desktop window: events in, a frame of the runtime, the picture out. The
// window follows the screen's orientation (portrait hub, landscape games) and tells the screen
// its size when the player resizes it; closing it is an orderly quit.
#include <memory>
#include <string>

#include "app/driver/ScriptDriver.h"
#include "app/frontend/DeviceMapper.h"
#include "app/frontend/FramePacer.h"
#include "app/frontend/HelpOverlay.h"
#include "app/frontend/StatsOverlay.h"
#include "app/frontend/Window.h"

namespace engine {
class Renderer;
class Runtime;
}  // namespace engine

union SDL_Event;

namespace frontend {

// The window's shape in the two orientations; it is scaled to the largest that fits the display.
inline constexpr int kLongSide = 960;
inline constexpr int kShortSide = 540;

class WindowHost : public app::FrameHost {
public:
    // Null and a reason when no window with GL can be opened.
    static std::unique_ptr<WindowHost> Open(engine::Runtime& rt, std::string& error, bool vsync = true);
    ~WindowHost() override;

    // A frame of exactly dt seconds, as scripts and fixed-step runs need.
    bool RunFrame(float dt) override;
    // A frame as long as the real time since the last one (at most 0.1 s), for a person playing:
    // paced to the display's refresh rate, and while the window is hidden or minimised (the app
    // in the background) no frame at all: the sound pauses and the loop sleeps until it shows.
    bool RunRealTimeFrame();
    // The same for a browser page, whose animation frames pace the loop: nothing sleeps here,
    // and a hidden page runs no frames (its sound paused) until it shows again.
    bool RunAnimationFrame();
    // Redraws the scene as it stands and writes the window's picture; empty when done.
    std::string Screenshot(const std::string& path);

    engine::Renderer& renderer() { return *renderer_; }
    DeviceMapper& mapper() { return mapper_; }
    HelpOverlay& help() { return help_; }
    StatsOverlay& stats() { return stats_; }
    Window& window() { return *window_; }

private:
    WindowHost(engine::Runtime& rt, std::unique_ptr<Window> w, engine::Renderer& r);
    void PumpEvents();
    void HandleEvent(const SDL_Event& e);
    void SleepWhileHidden();
    // The app goes to the background (sound paused, everything held let go) and back.
    void GoAway();
    void ComeBack();
    bool Step(float dt);
    void FollowOrientation();
    void SyncSize();
    bool OverUi(engine::Vec2 pixel) const;
    engine::Vec2 ToEnginePixels(int x, int y) const;

    engine::Runtime& rt_;
    std::unique_ptr<Window> window_;
    engine::Renderer* renderer_;
    DeviceMapper mapper_;
    HelpOverlay help_;
    StatsOverlay stats_;
    FramePacer pacer_;
    bool landscape_ = false;
    bool hidden_ = false;
    bool away_ = false;
    bool helpKeyDown_ = false;  // F1 as the last frame was fed it
};

}  // namespace frontend
