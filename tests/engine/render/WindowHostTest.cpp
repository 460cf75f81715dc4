// The desktop window around a run: its shape follows the orientation and the player's resizing,
// F1 shows the help, closing it quits, and screenshots are the window's picture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "GlWindow.h"
#include "app/frontend/WindowHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "tests/support/Harness.h"

using namespace engine;

TEST(WindowHost, FollowsTheScreenHelpsAndQuitsOnClose) {
    testing_support::Harness h;
    frontend::UsePrivateDisplay();
    std::string why;
    auto host = frontend::WindowHost::Open(h.rt(), why, false);
    if (!host) GTEST_SKIP() << "no window: " << why;
    Screen& screen = h.rt().screen();
    // The largest of the scene's shape that fits the private display (1280 x 1024, no frames),
    // centred on it, and again when the screen turns.
    struct Fit {
        int width, height;
    };
    auto expectFits = [&](Fit size) {
        EXPECT_EQ(screen.width(), size.width);
        EXPECT_EQ(screen.height(), size.height);
        int x = 0, y = 0;
        SDL_GetWindowPosition(host->window().handle(), &x, &y);
        EXPECT_EQ(x, (1280 - size.width) / 2);
        EXPECT_EQ(y, (1024 - size.height) / 2);
    };
    expectFits({576, 1024});
    screen.SetOrientation(Orientation::LandscapeLeft);
    ASSERT_TRUE(host->RunFrame(0.02f));
    expectFits({1280, 720});

    // The player drags the window to another size: the screen hears of it.
    SDL_SetWindowSize(host->window().handle(), 800, 500);
    for (int i = 0; i < 50 && screen.width() != 800; ++i) {
        host->RunFrame(0.02f);
        SDL_Delay(5);
    }
    EXPECT_EQ(screen.width(), 800);
    EXPECT_EQ(screen.height(), 500);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&key);
    host->RunFrame(0.02f);
    EXPECT_TRUE(host->help().visible());
    EXPECT_GT(host->help().drawList().quads.size(), 20u);
    EXPECT_TRUE(h.input().GetKey(Key::F1)) << "the game sees the key too";

    // The screenshot is the window's size, with the help panel at the top left.
    const std::string file = (std::filesystem::temp_directory_path() / "vr_window_shot.png").string();
    ASSERT_EQ(host->Screenshot(file), "");
    int w = 0, hh = 0, n = 0;
    unsigned char* png = stbi_load(file.c_str(), &w, &hh, &n, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(hh, 500);
    bool whiteNearTop = false;  // help text, in the first rows of the file
    for (int y = 20; y < 60 && !whiteNearTop; ++y)
        for (int x = 20; x < 300; ++x) {
            const unsigned char* p = png + (y * w + x) * 3;
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) whiteNearTop = true;
        }
    EXPECT_TRUE(whiteNearTop);
    stbi_image_free(png);
    if (const char* keep = std::getenv("VR_RENDER_TEST_PICTURES"))
        std::filesystem::copy_file(file, std::filesystem::path(keep) / "WindowHost.png",
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(file);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(host->RunFrame(0.02f));
    EXPECT_TRUE(h.rt().application().quitRequested());
}

// A script's frame time holds in a window as it does headless: zero-length frames stand still,
// however long the display takes; only a person's run follows the real time.
TEST(WindowHost, FramesLastWhatTheyAreAskedEvenZero) {
    testing_support::Harness h;
    frontend::UsePrivateDisplay();
    std::string why;
    auto host = frontend::WindowHost::Open(h.rt(), why, false);
    if (!host) GTEST_SKIP() << "no window: " << why;
    for (int i = 0; i < 3; ++i) {
        SDL_Delay(5);
        ASSERT_TRUE(host->RunFrame(0.0f));
    }
    EXPECT_EQ(h.rt().time().time, 0.0);
    ASSERT_TRUE(host->RunFrame(0.25f));
    EXPECT_DOUBLE_EQ(h.rt().time().time, 0.25);
    SDL_Delay(5);
    ASSERT_TRUE(host->RunRealTimeFrame());
    EXPECT_GT(h.rt().time().time, 0.25);
}

// A hidden window (minimised, the app in the background) runs no frames until it shows again,
// and the time away is no frame: the first one after it lasts one refresh.
TEST(WindowHost, AHiddenWindowRunsNoFramesUntilItShowsAgain) {
    testing_support::Harness h;
    frontend::UsePrivateDisplay();
    std::string why;
    auto host = frontend::WindowHost::Open(h.rt(), why);
    if (!host) GTEST_SKIP() << "no window: " << why;
    ASSERT_TRUE(host->RunRealTimeFrame());
    auto windowEvent = [&](SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        e.window.windowID = SDL_GetWindowID(host->window().handle());
        SDL_PushEvent(&e);
    };
    for (SDL_WindowEventID away : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
        // The window system's own news of the new window (its first exposure) is let go first:
        // arriving after the push, it would bring the window back early.
        SDL_Delay(50);
        ASSERT_TRUE(host->RunRealTimeFrame());  // so the pause above is no frame of the test's
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);
        const int64_t frames = h.rt().time().frameCount;
        windowEvent(away);
        // The window comes back a while later; until then the loop waits on the window system.
        std::thread back([&] {
            SDL_Delay(300);
            windowEvent(away == SDL_WINDOWEVENT_MINIMIZED ? SDL_WINDOWEVENT_RESTORED : SDL_WINDOWEVENT_SHOWN);
        });
        const uint64_t before = SDL_GetTicks64();
        ASSERT_TRUE(host->RunRealTimeFrame());
        back.join();
        EXPECT_GE(SDL_GetTicks64() - before, 300u) << "no frame while away";
        EXPECT_EQ(h.rt().time().frameCount, frames + 1);
        EXPECT_LT(h.rt().time().unscaledDeltaTime, 0.05f) << "the time away is not a frame";
    }
}

// With no X server, the off-screen driver the README offers draws every pixel of the frame in
// both shapes, not only the part its first surface had.
TEST(WindowHost, TheOffScreenDriverDrawsTheWholeFrameInBothOrientations) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    const std::string kept = before ? before : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing_support::Harness h;
    h.LoadFixture([](Runtime& rt) { rt.CreateObject("Camera").Add<Camera>().SetClearColor(Color(1.0f, 0.0f, 0.0f)); });
    std::string why;
    auto host = frontend::WindowHost::Open(h.rt(), why, false);
    if (before) setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    if (!host) GTEST_SKIP() << "no off-screen window: " << why;
    for (Orientation o : {Orientation::LandscapeLeft, Orientation::Portrait}) {
        h.rt().screen().SetOrientation(o);
        ASSERT_TRUE(host->RunFrame(0.02f));
        const int w = h.rt().screen().width(), hh = h.rt().screen().height();
        EXPECT_EQ(w > hh, IsLandscape(o));
        host->renderer().Draw(h.rt());
        const std::vector<uint8_t> pixels = host->renderer().ReadPixels(w, hh);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * hh * 4);
        int unpainted = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) unpainted += pixels[i] < 200 || pixels[i + 1] > 50;
        EXPECT_EQ(unpainted, 0) << (IsLandscape(o) ? "landscape " : "portrait ") << w << " x " << hh;
    }
}
