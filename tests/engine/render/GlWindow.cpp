#include "GlWindow.h"

#include <fcntl.h>
#include <sys/prctl.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include <gtest/gtest.h>

#include "app/frontend/Screenshot.h"
#include "engine/render/Renderer.h"

namespace render_test {

namespace {

// The private X server, started once for the whole test program.
struct PrivateDisplay {
    pid_t pid = -1;
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const pid_t parent = getpid();
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // A test that crashes takes its server with it, and the server never holds the test's
            // output open (the runner would wait on it).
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

}  // namespace

GlWindow::~GlWindow() {
    if (rt)
        if (auto* r = rt->FindSubsystem<engine::Renderer>()) r->DetachGl();
}

void EnsureDisplay() { static PrivateDisplay display; }

std::unique_ptr<GlWindow> OpenGlWindow(engine::Runtime& rt, int width, int height, std::string& why) {
    EnsureDisplay();
    frontend::WindowOptions o;
    o.width = width;
    o.height = height;
    o.resizable = false;
    o.vsync = false;
    auto g = std::make_unique<GlWindow>();
    g->window = frontend::Window::Open(o, why);
    if (!g->window) return nullptr;
    g->window->DrawableSize(g->width, g->height);
    if (!rt.EnsureSubsystem<engine::Renderer>().AttachGl(&frontend::Window::Loader, why)) return nullptr;
    g->rt = &rt;
    rt.screen().SetSize(g->width, g->height);
    return g;
}

Picture Grab(engine::Runtime& rt, int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rgba = rt.EnsureSubsystem<engine::Renderer>().ReadPixels(width, height);
    // VR_RENDER_TEST_PICTURES=folder keeps every picture the tests look at, to see what failed.
    if (const char* folder = std::getenv("VR_RENDER_TEST_PICTURES")) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "picture";
        for (char& c : name)
            if (c == '/') c = '_';
        frontend::WritePng(std::string(folder) + "/" + name + ".png", width, height, p.rgba);
    }
    return p;
}

engine::Color Picture::At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    if (i + 3 >= rgba.size()) return engine::Color::Clear();
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

bool Near(engine::Color a, engine::Color b, float t) {
    return std::fabs(a.r - b.r) <= t && std::fabs(a.g - b.g) <= t && std::fabs(a.b - b.b) <= t;
}

}  // namespace render_test
