/*
 * Opens a window whose GL the renderer of a Runtime draws with, and reads the pixels back for
 * tests to compare. The window must be open before the renderer attaches, and the returned
 * GlWindow must be destroyed before its Runtime, because its destructor reaches the renderer
 * through rt. Grab takes the picture after a frame is drawn.
 */
#include "GlWindow.h"

#include <cstdlib>
#include <cmath>

#include <gtest/gtest.h>

#include "app/frontend/Screenshot.h"
#include "engine/render/Renderer.h"

namespace render_test {

// Runs before the window member is destroyed, so the renderer detaches while the window still
// exists.
GlWindow::~GlWindow() {
    if (rt)
        if (auto* r = rt->FindSubsystem<engine::Renderer>()) r->DetachGl();
}

std::unique_ptr<GlWindow> OpenGlWindow(engine::Runtime& rt, int width, int height, std::string& why) {
    frontend::UsePrivateDisplay();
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
    // Set only once attaching has worked, so on the early returns above the destructor finds null
    // and detaches nothing.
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
    // Four bytes a pixel, row after row: at width 320, (113, 90) starts at (90 * 320 + 113) * 4 =
    // 115652.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    if (i + 3 >= rgba.size()) return engine::Color::Clear();
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

// Alpha is not compared.
bool Near(engine::Color a, engine::Color b, float t) {
    return std::fabs(a.r - b.r) <= t && std::fabs(a.g - b.g) <= t && std::fabs(a.b - b.b) <= t;
}

}  // namespace render_test
