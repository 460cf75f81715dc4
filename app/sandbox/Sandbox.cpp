/*
 * Registers a small demo scene under the name "Sandbox". Registration stores only a function; the
 * objects are made when it is run with a runtime. The scene has a spinning cube that carries
 * particles and a trail, two cameras side by side and two labels over them. A clock component
 * counts runs in the preferences and ticks in a coroutine, and puts both into the text that
 * shownText returns.
 */
#include "app/sandbox/Sandbox.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"

namespace app {

// Scaling by the frame time keeps the speed independent of the frame rate: at 90 degrees per
// second, a frame of 1/60 s turns 1.5 degrees.
void Spinner::OnFrame() { transform().Rotate(engine::Vec3::Up(), degreesPerSecond * time().deltaTime); }

// The raised count is saved at once, so a run counts even if it is cut short. A stored 4 becomes 5
// and the text reads "Run 5" until the first tick.
void SandboxClock::OnStart() {
    runs_ = prefs().GetInt(kRunsKey) + 1;
    prefs().SetInt(kRunsKey, runs_);
    prefs().Save();
    text_ = "Run " + std::to_string(runs_);
    log().Debug("Sandbox run " + std::to_string(runs_));
    CallLater(&SandboxClock::Chime, 1.0f);
    StartSequence(Tick());
}

void SandboxClock::Chime() { log().Debug("Sandbox chime after one second"); }

// The loop never ends by itself; each co_await hands control back to the runtime. The wait comes
// first, so tick 1 falls about half a second after the start and tick 4 after about two. It uses
// the component's fields after each wait, so it must not outlive the component.
engine::Sequence SandboxClock::Tick() {
    for (;;) {
        co_await engine::Seconds{0.5f};
        ++ticks_;
        text_ = "Run " + std::to_string(runs_) + ", tick " + std::to_string(ticks_);
    }
}

// Must run before the scene is asked for by name.
void RegisterSandboxScene() {
    engine::SceneRegistry::Add("Sandbox", [](engine::Runtime& rt) {
        using namespace engine;
        // A landscape split screen: two cameras side by side with a small inset, as phone mode.
        rt.screen().SetOrientation(Orientation::LandscapeLeft);
        GameObject& cube = rt.CreateObject("Cube");
        cube.transform().SetPosition({0.0f, 0.0f, 3.0f});
        cube.transform().SetLocalEulerAngles({20.0f, 0.0f, 0.0f});
        cube.Add<Spinner>();
        cube.Add<MeshRenderer>(Mesh::Cube(), Material::Make(Color::FromHex(0xE0703A), "Cube"));

        GameObject& floor = rt.CreateObject("Floor");
        floor.transform().SetPosition({0.0f, -1.0f, 3.0f});
        floor.Add<MeshRenderer>(Mesh::Plane(), Material::Make(Color::FromHex(0x5A7A5A), "Floor"));

        GameObject& sun = rt.CreateObject("Sun");
        sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
        sun.Add<Light>();

        // As a child of the cube it is carried round by the Spinner, and that movement gives the
        // trail its path.
        GameObject& sparks = rt.CreateObject("Sparks", &cube.transform());
        sparks.transform().SetLocalPosition({0.9f, 0.6f, 0.0f});
        sparks.transform().SetLocalEulerAngles({-60.0f, 0.0f, 0.0f});
        auto& ps = sparks.Add<ParticleSystem>();
        ps.color = Color::FromHex(0xFFE080);
        ps.size = 0.06f;
        ps.speed = 1.2f;
        ps.Play();
        auto& trail = sparks.Add<TrailRenderer>();
        trail.color = Color::FromHex(0x80C0FF);
        trail.startWidth = 0.08f;

        // Fractions of the screen as left, bottom, width and height. The halves span 0.01 to 0.49
        // and 0.51 to 0.99, which leaves a gap of 0.02, about 19 pixels at a width of 960.
        const Rect halves[2] = {{0.01f, 0.02f, 0.48f, 0.96f}, {0.51f, 0.02f, 0.48f, 0.96f}};
        const Color skies[2] = {Color::FromHex(0x1E2A3A), Color::FromHex(0x2A1E3A)};
        for (int i = 0; i < 2; ++i) {
            GameObject& eye = rt.CreateObject(i == 0 ? "LeftCamera" : "RightCamera");
            // The cameras stand 0.8 apart and both aim at the cube's centre, so their views turn
            // slightly inward.
            eye.transform().SetPosition({i == 0 ? -0.4f : 0.4f, 0.8f, 0.0f});
            eye.transform().LookAt({0.0f, 0.0f, 3.0f});
            auto& cam = eye.Add<Camera>();
            cam.SetViewport(halves[i]);
            cam.SetClearColor(skies[i]);
            cam.SetDepth(static_cast<float>(i));
        }
        // A greeting in two languages over both halves: plain glyphs and a distance field.
        GameObject& canvas = rt.CreateObject("Canvas");
        // The same shape as the window host's landscape window.
        canvas.Add<Canvas>().referenceSize = {960.0f, 540.0f};
        GameObject& hello = rt.CreateObject("Hello", &canvas.transform());
        hello.Add<UiRect>().Anchor({0.5f, 1.0f}, {0.0f, -24.0f}, {600.0f, 48.0f});
        Label& english = hello.Add<Label>();
        english.SetText("Hello from the Sandbox");
        english.SetSize(32.0f);
        english.SetAlignH(TextAlignH::Center);
        GameObject& nihao = rt.CreateObject("Nihao", &canvas.transform());
        // This sits 52 units below the greeting above; both are 48 high, so 4 units stay free
        // between them.
        nihao.Add<UiRect>().Anchor({0.5f, 1.0f}, {0.0f, -76.0f}, {600.0f, 48.0f});
        DistanceFieldLabel& chinese = nihao.Add<DistanceFieldLabel>();
        chinese.SetText("你好，沙盒");
        chinese.SetSize(32.0f);
        chinese.SetLanguage(kChinese);
        chinese.SetAlignH(TextAlignH::Center);
        chinese.SetColor(Color::FromHex(0xFFE080));

        // The clock gets no label, so its text is not drawn here and is read through shownText.
        engine::GameObject& clock = rt.CreateObject("Clock");
        clock.Add<SandboxClock>();
    });
}

}  // namespace app
