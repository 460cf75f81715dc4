#include "app/frontend/Window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <dlfcn.h>
#include <link.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

namespace frontend {

namespace {

// The private X server, started once for the whole program.
struct PrivateDisplay {
    pid_t pid = -1;
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const pid_t parent = getpid();
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // A program that crashes takes its server with it, and the server never holds the
            // program's output open (a test runner would wait on it).
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(127);
            if (int null = open("/dev/null", O_RDWR); null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
                if (null > STDERR_FILENO) close(null);
            }
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            waitpid(pid, nullptr, 0);
            pid = -1;
            // No X server to be had: SDL can still draw off screen through EGL.
            if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~PrivateDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

#if defined(__SANITIZE_ADDRESS__)
#define VR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VR_LEAK_CHECKED 1
#endif
#endif

#ifdef VR_LEAK_CHECKED
// The leak check at exit names the library of each allocation; the GL driver unloads itself
// before that, and what it keeps until exit would show as an unknown module that no
// suppression can name. Builds with the leak check keep the driver's libraries loaded.
void KeepGraphicsLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            for (std::string_view part : {"/dri/", "libgallium", "libLLVM", "libGLX", "libEGL", "libglapi"})
                if (path.find(part) != std::string_view::npos) {
                    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}
#endif

}  // namespace

void UsePrivateDisplay() { static PrivateDisplay display; }

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
    // SDL would quietly fall back to drawing off screen; a player with no display wants to know.
    // Asking for a driver by name (SDL_VIDEODRIVER=offscreen) still gets it.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool named = asked && *asked;
    if (!named && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display: DISPLAY is not set";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!named && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display: only the " + driver + " video driver started";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    std::unique_ptr<Window> w(new Window);
    w->flags_ = flags;
    w->title_ = o.title;
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ")";
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Adaptive vsync lets a late frame go out at once rather than wait a whole refresh.
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
#ifdef VR_LEAK_CHECKED
    KeepGraphicsLibrariesLoaded();
#endif
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void Window::SetSize(int width, int height) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "offscreen") {
        SDL_SetWindowSize(window_, width, height);
        return;
    }
    // The off-screen driver keeps the drawing surface of the size the window was made with: a
    // new window of the new size takes the same GL context, so the whole frame is drawn.
    SDL_Window* resized = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags_);
    if (!resized || SDL_GL_MakeCurrent(resized, context_) != 0) {
        if (resized) SDL_DestroyWindow(resized);
        SDL_GL_MakeCurrent(window_, context_);
        SDL_SetWindowSize(window_, width, height);
        return;
    }
    SDL_DestroyWindow(window_);
    window_ = resized;
}

void Window::Fit(int aspectWidth, int aspectHeight) {
#ifdef __EMSCRIPTEN__
    // A page has no display to fit: the canvas takes the whole page, whose shape the phone sets.
    (void)aspectWidth;
    (void)aspectHeight;
    const int width = EM_ASM_INT({ return window.innerWidth; });
    const int height = EM_ASM_INT({ return window.innerHeight; });
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (width > 0 && height > 0 && (width != w || height != h)) SDL_SetWindowSize(window_, width, height);
#else
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0) display = 0;
    SDL_Rect area{0, 0, aspectWidth, aspectHeight};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0 && SDL_GetDisplayBounds(display, &area) != 0)
        area = SDL_Rect{0, 0, aspectWidth, aspectHeight};
    // The frame the window system puts round the window takes its share of the area.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const int roomW = std::max(1, area.w - left - right), roomH = std::max(1, area.h - top - bottom);
    const double scale = std::min(static_cast<double>(roomW) / aspectWidth, static_cast<double>(roomH) / aspectHeight);
    const int width = std::max(1, static_cast<int>(aspectWidth * scale));
    const int height = std::max(1, static_cast<int>(aspectHeight * scale));
    SetSize(width, height);
    SDL_SetWindowPosition(window_, area.x + left + (roomW - width) / 2, area.y + top + (roomH - height) / 2);
#endif
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void* Window::Loader(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace frontend
