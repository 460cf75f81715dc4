#pragma once
// A small real window with GL for the drawing tests, on the program's private display (so runs
// never depend on, or pop up on, the desktop); tests skip when no window can be had.
#include <memory>
#include <string>
#include <vector>

#include "app/frontend/Window.h"
#include "engine/math/Color.h"
#include "engine/runtime/Runtime.h"

namespace render_test {

// Opens a window of this size with the renderer of `rt` drawing into it; null and a reason when
// there is no display here.
struct GlWindow {
    std::unique_ptr<frontend::Window> window;
    engine::Runtime* rt = nullptr;
    int width = 0, height = 0;
    ~GlWindow();
};
std::unique_ptr<GlWindow> OpenGlWindow(engine::Runtime& rt, int width, int height, std::string& why);

// RGBA of the back buffer, rows from the bottom.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    engine::Color At(int x, int y) const;  // (0, 0) bottom left
};
Picture Grab(engine::Runtime& rt, int width, int height);

// Every channel within tolerance (0..1 units).
bool Near(engine::Color a, engine::Color b, float tolerance = 0.08f);

}  // namespace render_test

#define VR_REQUIRE_WINDOW(var, rt, w, h)                                \
    std::string var##_why;                                              \
    auto var = render_test::OpenGlWindow(rt, w, h, var##_why);          \
    if (!var) GTEST_SKIP() << "no window for drawing: " << var##_why
