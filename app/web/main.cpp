// The collection in a browser page: the hub in a canvas as large as the page, one frame per
// animation frame, the phone's orientation as the gyroscope, the store in the page's persistent
// storage (mounted at kDataFolder by index.html before this runs).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>
#include <random>

#include "app/driver/AppMain.h"
#include "app/frontend/AddressOpener.h"
#include "app/frontend/WindowHost.h"
#include "app/web/PageProbe.h"
#include "core/Keys.h"
#include "engine/input/DeviceMotion.h"
#include "engine/runtime/Runtime.h"

namespace {

constexpr const char* kDataFolder = "/data";

struct Page {
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<frontend::WindowHost> window;
};
Page page;

void Frame() {
    static bool first = true;
    if (first) {
        first = false;
        std::cout << "First frame " << static_cast<int>(emscripten_get_now()) << " ms after the page began loading" << std::endl;
    }
    if (page.window->RunAnimationFrame()) return;
    // The app asked to quit (the back key on the hub): an orderly end that saves the store.
    emscripten_cancel_main_loop();
    page.runtime->Shutdown();
    page.window.reset();
}

EM_BOOL Oriented(int, const EmscriptenDeviceOrientationEvent* e, void*) {
    // How far the screen is turned from the phone's natural way up. Asked of the page: this
    // emscripten's orientation status gives the orientation's index in place of its angle.
    const int screenAngle = EM_ASM_INT({
        if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
        return window.orientation || 0;
    });
    page.runtime->input().SetAttitude(engine::DeviceAttitudeForOrientation(
        static_cast<float>(e->alpha), static_cast<float>(e->beta), static_cast<float>(e->gamma),
        static_cast<float>(screenAngle)));
    return EM_FALSE;
}

// A page sent to the background may be closed without another word: what is stored goes to
// the page's storage now.
EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) page.runtime->prefs().Save();
    return EM_FALSE;
}

}  // namespace

int main() {
    app::RegisterAppScenes();
    engine::RuntimeOptions options;
    options.dataFolder = kDataFolder;
    options.seed = static_cast<uint32_t>(std::random_device{}());
    options.preferenceRules = core::kKeyTable;
    page.runtime = std::make_unique<engine::Runtime>(options);
    engine::Runtime& rt = *page.runtime;

    std::string why;
    page.window = frontend::WindowHost::Open(rt, why);
    if (!page.window) {
        std::cerr << "No WebGL 2 canvas could be had (" << why << ")\n";
        return 1;
    }
    rt.application().SetAddressOpener(frontend::OpenWebAddress);
    app::SetProbedRuntime(&rt);
    emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, Oriented);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    rt.LoadSceneNow("Home");
    // The browser calls a frame at each animation frame; main returns and the page lives on.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
