#pragma once
// Runs a parsed script against a running app. Frames are run through the host, so the same
// script works headless and in a window.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/driver/Script.h"
#include "engine/runtime/Subsystem.h"

namespace engine {
class Runtime;
class GameObject;
}  // namespace engine

namespace app {

class FrameHost {
public:
    virtual ~FrameHost() = default;
    // One frame of the app, exactly dt seconds long (0 included). False once the app has quit.
    virtual bool RunFrame(float dt) = 0;
};

class ScriptDriver {
public:
    // A command that a later layer provides (look, gaze, screenshot, press of a UI element).
    // Returns an empty string when done, or what went wrong.
    using Handler = std::function<std::string(const ScriptCommand&)>;

    ScriptDriver(engine::Runtime& runtime, FrameHost& host, std::ostream& out);
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    void SetHandler(const std::string& verb, Handler handler) { handlers_[verb] = std::move(handler); }
    void SetFrameTime(float dt) { frameTime_ = dt; }
    float frameTime() const { return frameTime_; }

    // Runs to the end, to quit, or to the first failure. True when every command held.
    bool Run(const std::vector<ScriptCommand>& commands);
    // "line N: ..." after a failure.
    const std::string& failure() const { return failure_; }
    bool quitRequested() const { return quit_; }

private:
    // Where expect-no-log starts looking: the log as it stood when the active scene began to
    // replace the one before (its build and wake lines count), or at the last print-log.
    struct LogMark : engine::Subsystem {
        void SceneUnloading(engine::Runtime& rt, int) override;
        std::size_t line = 0;
        std::string since = "since the script started";
    };

    std::string Execute(const ScriptCommand& c);
    std::string Frames(int64_t count, float dt);
    engine::GameObject* FindObject(const std::string& path, std::string& error) const;

    engine::Runtime& runtime_;
    FrameHost& host_;
    std::ostream& out_;
    std::map<std::string, Handler> handlers_;
    float frameTime_ = 1.0f / 60.0f;
    std::size_t logStart_ = 0;
    LogMark noLogFrom_;
    std::string failure_;
    bool quit_ = false;
};

}  // namespace app
