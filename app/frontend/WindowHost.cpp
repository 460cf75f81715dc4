/*
 * Joins an engine runtime to an SDL window: events become keys, pointer input and state changes,
 * then one runtime frame runs and its picture is swapped in. Scripted, real-time and browser
 * frames differ in where the time step comes from and what a hidden window does, but share
 * PumpEvents and Step. Events only set hidden_; away_ records that the app has really been put in
 * the background, so pausing and resuming happen once per change. SDL works in window units with y
 * downward, while the engine gets drawable pixels with y upward.
 */
#include "app/frontend/WindowHost.h"

#include <SDL.h>

#include <algorithm>

#include "app/frontend/Screenshot.h"
#include "engine/audio/Audio.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/UiSystem.h"

namespace frontend {

using engine::Key;

namespace {

// The range cases add an offset, so Key must list its letters, digits and F1 to F12 in SDL's
// order: SDLK_c is 2 past SDLK_a and gives Key::A + 2. Key::None means unmapped, and HandleEvent
// drops such keys.
Key KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE: return Key::Escape;
        // The Back key of a phone acts as Escape.
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

}  // namespace

std::unique_ptr<WindowHost> WindowHost::Open(engine::Runtime& rt, std::string& error, bool vsync) {
    WindowOptions o;
    const bool landscape = engine::IsLandscape(rt.screen().orientation());
    o.width = landscape ? kLongSide : kShortSide;
    o.height = landscape ? kShortSide : kLongSide;
    o.vsync = vsync;
    std::unique_ptr<Window> w = Window::Open(o, error);
    if (!w) return nullptr;
    engine::Renderer& r = rt.EnsureSubsystem<engine::Renderer>();
    // Window::Open has left its GL context current, which loading the GL functions needs. On
    // failure `w` goes out of scope here and closes the window again.
    if (!r.AttachGl(&Window::Loader, error)) return nullptr;
    rt.log().Debug(std::string("Drawing with ") + r.glDescription() + " through the " + SDL_GetCurrentVideoDriver() + " video driver");
    std::unique_ptr<WindowHost> host(new WindowHost(rt, std::move(w), r));
    host->landscape_ = landscape;
    return host;
}

// The pacer reads the refresh rate through window_, so window_ must stay declared before pacer_ in
// the class: members are initialised in that order, and `w` is empty once moved from.
WindowHost::WindowHost(engine::Runtime& rt, std::unique_ptr<Window> w, engine::Renderer& r)
    : rt_(rt), window_(std::move(w)), renderer_(&r), pacer_(window_->RefreshRate()) {
    // The renderer is given the addresses of lists that live inside this object, so the destructor
    // has to take them out again.
    renderer_->AddOverlay(&help_.drawList());
    renderer_->AddOverlay(&stats_.drawList());
    help_.Bake(engine::FontLibrary::Shared());
    // Asked of the screen again, because Open fills landscape_ only after this constructor has
    // returned.
    const bool landscape = engine::IsLandscape(rt_.screen().orientation());
    window_->Fit(landscape ? kLongSide : kShortSide, landscape ? kShortSide : kLongSide);
    SyncSize();
    // The games read the sensors as a phone gives them.
    rt_.input().SetGyroSupported(true);
}

WindowHost::~WindowHost() {
    renderer_->RemoveOverlay(&help_.drawList());
    renderer_->RemoveOverlay(&stats_.drawList());
    renderer_->DetachGl();  // while the context still exists
}

// An empty drawable leaves the screen at its last good size. An unchanged size is not passed on,
// so this can be called for each browser frame and each resize event.
void WindowHost::SyncSize() {
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    if (w > 0 && h > 0 && (w != rt_.screen().width() || h != rt_.screen().height())) rt_.screen().SetSize(w, h);
}

// Acts only on a change between portrait and landscape. Otherwise the window is left alone, so a
// size the player dragged it to survives.
void WindowHost::FollowOrientation() {
    const bool landscape = engine::IsLandscape(rt_.screen().orientation());
    if (landscape == landscape_) return;
    landscape_ = landscape;
    window_->Fit(landscape ? kLongSide : kShortSide, landscape ? kShortSide : kLongSide);
    // SDL takes the new size at once; the window system's answer, if it differs, follows as an event.
    SyncSize();
}

// Takes the middle of the window unit, scales it to drawable pixels and flips y. With a 540 x 960
// window and a 1080 x 1920 drawable, (0, 0) at the top left becomes (1, 1919). The max with 1
// avoids dividing by zero for an empty window.
engine::Vec2 WindowHost::ToEnginePixels(int x, int y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_->handle(), &ww, &wh);
    window_->DrawableSize(dw, dh);
    const float sx = static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
    return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(dh) - (static_cast<float>(y) + 0.5f) * sy};
}

// Asks the renderer's own buttons first, then the UI system if the runtime has one. Without a UI
// system the point counts as free.
bool WindowHost::OverUi(engine::Vec2 p) const {
    const int w = rt_.screen().width(), h = rt_.screen().height();
    if (renderer_->OverButton(p, w, h)) return true;
    // Only what takes touches counts (buttons, toggles), so backdrops can still be dragged on.
    if (const auto* ui = rt_.FindSubsystem<engine::UiSystem>()) return ui->HitTest(p) != nullptr;
    return false;
}

void WindowHost::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void WindowHost::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            rt_.application().Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            hidden_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            hidden_ = false;
            break;
        case SDL_WINDOWEVENT:
            // This event also follows the program's own resizes; SyncSize ignores it when the
            // screen already has that size.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncSize();
            // The window system may have lost what was on the screen.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) renderer_->Redraw();
            // A key let go while another window has the focus may never be reported here, so the
            // mapper and the input both drop what is held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                mapper_.ReleaseAll();
                rt_.input().ReleaseAllKeys();
            }
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) hidden_ = true;
            if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
                hidden_ = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const Key k = KeyFromSdl(e.key.keysym.sym);
            if (k == Key::None) break;
            // Key repeats are skipped so that holding F2 does not make the panel flicker. The key
            // still goes on to the input and the mapper below.
            if (k == Key::F2 && down && !e.key.repeat) stats_.Toggle();
            rt_.input().SetKey(k, down);
            mapper_.KeyChanged(k, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes mouse events out of touches. The finger cases below handle those, and
            // taking both would count one touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const engine::Vec2 p = ToEnginePixels(e.button.x, e.button.y);
            MouseButton b = MouseButton::Left;
            Key k = Key::MouseLeft;
            // Left is the preset. Any further button, such as a side button, leaves the case
            // before a key is set.
            if (e.button.button == SDL_BUTTON_RIGHT) { b = MouseButton::Right; k = Key::MouseRight; }
            else if (e.button.button == SDL_BUTTON_MIDDLE) { b = MouseButton::Middle; k = Key::MouseMiddle; }
            else if (e.button.button != SDL_BUTTON_LEFT) break;
            rt_.input().SetKey(k, down);
            // Whether the pointer is over the UI is asked only at the press; the release reports
            // just its position.
            if (down) mapper_.ButtonDown(b, p, OverUi(p));
            else mapper_.ButtonUp(b, p);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mapper_.PointerMoved(ToEnginePixels(e.motion.x, e.motion.y));
            break;
        // A finger on a touch screen (a phone's browser) is a left button, not the mouse SDL
        // makes of it.
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_->handle(), &ww, &wh);
            // SDL gives finger positions as fractions of the window, so they become window units
            // first: 0.5 across a 540 wide window is 270.
            const engine::Vec2 p = ToEnginePixels(static_cast<int>(e.tfinger.x * static_cast<float>(ww)),
                                                  static_cast<int>(e.tfinger.y * static_cast<float>(wh)));
            if (e.type == SDL_FINGERMOTION) {
                mapper_.PointerMoved(p);
                break;
            }
            const bool down = e.type == SDL_FINGERDOWN;
            rt_.input().SetKey(Key::MouseLeft, down);
            if (down) mapper_.ButtonDown(MouseButton::Left, p, OverUi(p));
            else mapper_.ButtonUp(MouseButton::Left, p);
            break;
        }
        default:
            break;
    }
}

// Safe to repeat: away_ makes further calls do nothing, as happens for each animation frame of a
// hidden page.
void WindowHost::GoAway() {
    if (away_) return;
    away_ = true;
    if (engine::AudioSystem* audio = rt_.FindSubsystem<engine::AudioSystem>()) audio->SetPaused(true);
    // What was held is let go; a touch cut short this way is no tap.
    mapper_.ReleaseAll();
    rt_.input().ReleaseAllKeys();
    rt_.input().ClaimTouch();
}

// Undoes GoAway, and does nothing if the app was not away. Redraw is needed because Step swaps
// only when the renderer has drawn a new picture.
void WindowHost::ComeBack() {
    if (!away_) return;
    away_ = false;
    if (engine::AudioSystem* audio = rt_.FindSubsystem<engine::AudioSystem>()) audio->SetPaused(false);
    pacer_.Restart();
    renderer_->Redraw();
}

// The wait ends when the window shows, when a quit is asked for or when SDL_WaitEvent fails.
// ComeBack runs in each case, so the caller must check for a quit again.
void WindowHost::SleepWhileHidden() {
    GoAway();
    // Blocked on the window system until something happens: no frames, no drawing, no spinning.
    SDL_Event e;
    while (hidden_ && !rt_.application().quitRequested() && SDL_WaitEvent(&e)) HandleEvent(e);
    ComeBack();
}

bool WindowHost::RunRealTimeFrame() {
    if (rt_.application().quitRequested()) return false;
    PumpEvents();
    if (hidden_) SleepWhileHidden();
    // The quit may have come with the events just handled or during the sleep; no further frame
    // runs then.
    if (rt_.application().quitRequested()) return false;
    const double dt = pacer_.BeginFrame();
    // After a stall of 2 s the game moves on by 0.1 s, so it falls behind the clock instead of
    // jumping.
    const bool going = Step(static_cast<float>(std::min(dt, 0.1)));
    pacer_.EndFrame();
    return going;
}

bool WindowHost::RunAnimationFrame() {
    if (rt_.application().quitRequested()) return false;
    PumpEvents();
    // A hidden page gets few animation frames or none; those it gets run nothing.
    if (hidden_) {
        // True keeps the page's loop calling, which is how the return to view gets noticed.
        GoAway();
        return true;
    }
    ComeBack();
    // The canvas is as large as the page, which the phone turns.
    window_->Fit(landscape_ ? kLongSide : kShortSide, landscape_ ? kShortSide : kLongSide);
    SyncSize();
    const double dt = pacer_.BeginFrame();
    return Step(static_cast<float>(std::min(dt, 0.1)));
}

// Neither caps dt nor looks at hidden_, so a scripted run advances the same way with its window
// minimised.
bool WindowHost::RunFrame(float dt) {
    if (rt_.application().quitRequested()) return false;
    PumpEvents();
    return Step(dt);
}

// The order matters: the orientation settles the size the overlays are laid out for, and the
// mapper feeds the input before the frame reads it. The stats panel is laid out before the frame
// runs, so it shows the frame before. An orientation set during the frame takes effect at the next
// Step.
bool WindowHost::Step(float dt) {
    FollowOrientation();
    // F1 from the keyboard or a script's key, on the frame it goes down.
    const bool helpKey = rt_.input().KeyFed(Key::F1);
    // KeyFed tells whether the key is down, not that it was just pressed. Comparing with the last
    // frame toggles once per press: down, down, up toggles on the first frame only.
    if (helpKey && !helpKeyDown_) help_.Toggle();
    helpKeyDown_ = helpKey;
    help_.Layout(engine::FontLibrary::Shared(), rt_.screen().width(), rt_.screen().height());
    stats_.Layout(rt_.screen().width(), rt_.screen().height(), rt_.frameStats(), rt_.activeSceneName());
    mapper_.Update(dt, rt_.input());
    rt_.Frame(dt);
    // A picture like the last is still on the screen; only a new one is swapped in.
    if (renderer_->drewPicture()) window_->Swap();
    return !rt_.application().quitRequested();
}

// Runs no runtime frame, so game time stands still. Redraw comes first because the renderer may
// otherwise skip a picture like the last. The pixels are read straight after drawing, with no swap
// between.
std::string WindowHost::Screenshot(const std::string& path) {
    const int w = rt_.screen().width(), h = rt_.screen().height();
    renderer_->Redraw();
    renderer_->Draw(rt_);
    std::string error = WritePng(path, w, h, renderer_->ReadPixels(w, h));
    if (error.empty()) rt_.log().Debug("Screenshot written to " + path);
    return error;
}

}  // namespace frontend
