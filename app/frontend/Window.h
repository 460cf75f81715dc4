#pragma once
// The desktop window with its OpenGL ES 3.0 context.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace frontend {

struct WindowOptions {
    std::string title = "VR Games";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;  // adaptive where the driver offers it
};

// For programs that draw with nobody at the screen (tests, benchmarks): the first call starts a
// private virtual X server for the rest of the run (it ends with the program, even a crashed
// one); when none can be started and there is no display, SDL is asked for its off-screen
// driver. Later calls do nothing.
void UsePrivateDisplay();

class Window {
public:
    // Null and a reason when there is no display or no GL ES 3.0 context to be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    // Size in pixels of what GL draws into (may differ from window units on dense screens).
    void DrawableSize(int& width, int& height) const;
    void SetSize(int width, int height);
    // Sizes the window to the largest of `aspectWidth` : `aspectHeight` whose frame fits the usable
    // area of its display, and centres it there.
    void Fit(int aspectWidth, int aspectHeight);
    void Swap();
    // The display's refresh rate in Hz; 0 when it does not say.
    int RefreshRate() const;
    // SDL's GL loader, for Renderer::AttachGl.
    static void* Loader(const char* name);

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    uint32_t flags_ = 0;
    std::string title_;
    void* context_ = nullptr;
};

}  // namespace frontend
