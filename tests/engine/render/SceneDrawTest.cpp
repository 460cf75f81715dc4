// What the cameras draw: which renderers count as drawn, how many draws a crowd costs, and the
// pictures of a split screen and of the stereo view. Each case runs without GL (culling and
// batching only) and, when a display can be had, with a real window: both must agree.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "GlWindow.h"
#include "app/frontend/Screenshot.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/Harness.h"

using namespace engine;
using render_test::Near;

namespace {

enum class Mode { Headless, Window };

class SceneDraw : public ::testing::TestWithParam<Mode> {
protected:
    // Opens the window in window mode; false when the test should stop (skipped).
    bool Ready(int w = 320, int h = 180) {
        if (GetParam() == Mode::Headless) {
            h_.rt().screen().SetSize(w, h);
            return true;
        }
        win_ = render_test::OpenGlWindow(h_.rt(), w, h, why_);
        return win_ != nullptr;
    }
    Renderer& renderer() { return h_.rt().EnsureSubsystem<Renderer>(); }

    testing_support::Harness h_;
    std::unique_ptr<render_test::GlWindow> win_;
    std::string why_;
};

#define READY(...) \
    if (!Ready(__VA_ARGS__)) GTEST_SKIP() << "no window for drawing: " << why_

GameObject& MakeCamera(Runtime& rt, const char* name, Vec3 at) {
    GameObject& o = rt.CreateObject(name);
    o.transform().SetPosition(at);
    o.Add<Camera>().SetClipPlanes(0.1f, 100.0f);
    return o;
}

MeshRenderer& MakeCube(Runtime& rt, const char* name, Vec3 at, std::shared_ptr<Material> m, Transform* parent = nullptr) {
    GameObject& o = rt.CreateObject(name, parent);
    o.transform().SetPosition(at);
    return o.Add<MeshRenderer>(Mesh::Cube(), std::move(m));
}

}  // namespace

TEST_P(SceneDraw, RecordsDrawnOnlyWhenSeen) {
    READY();
    struct Case {
        const char* name;
        Vec3 position;
        float scale;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 5}, 1, true},
        {"behind the camera", {0, 0, -5}, 1, false},
        {"off to the side", {20, 0, 5}, 1, false},
        {"past the far plane", {0, 0, 150}, 1, false},
        {"centre outside, but big enough to reach in", {7, 0, 5}, 8, true},
        {"just inside the left edge", {-3.9f, 0, 5}, 1, true},
    };
    std::vector<MeshRenderer*> placed;
    MeshRenderer *offLayer = nullptr, *disabled = nullptr, *inactive = nullptr, *underInactive = nullptr;
    h_.LoadFixture([&](Runtime& rt) {
        MakeCamera(rt, "Camera", {0, 0, 0}).Get<Camera>()->SetCullingMask(~(1u << 5));
        auto mat = Material::Make(Color::White());
        for (const Case& c : cases) {
            MeshRenderer& m = MakeCube(rt, c.name, c.position, mat);
            m.transform().SetLocalScale(Vec3::One() * c.scale);
            placed.push_back(&m);
        }
        offLayer = &MakeCube(rt, "OtherLayer", {0, 0, 5}, mat);
        offLayer->gameObject().SetLayer(5);
        disabled = &MakeCube(rt, "Disabled", {0, 0, 5}, mat);
        disabled->SetEnabled(false);
        inactive = &MakeCube(rt, "Inactive", {0, 0, 5}, mat);
        inactive->gameObject().SetActive(false);
        GameObject& parent = rt.CreateObject("Parent");
        underInactive = &MakeCube(rt, "Child", {0, 0, 5}, mat, &parent.transform());
        parent.SetActive(false);
    });
    h_.Step();
    for (std::size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i]->wasDrawn(), cases[i].drawn) << cases[i].name;
    EXPECT_FALSE(offLayer->wasDrawn()) << "layer left out of the culling mask";
    EXPECT_FALSE(disabled->wasDrawn());
    EXPECT_FALSE(inactive->wasDrawn());
    EXPECT_FALSE(underInactive->wasDrawn());

    // The flag follows the scene from frame to frame.
    placed[0]->transform().SetPosition({0, 0, -5});
    disabled->SetEnabled(true);
    h_.Step();
    EXPECT_FALSE(placed[0]->wasDrawn());
    EXPECT_TRUE(disabled->wasDrawn());
    placed[1]->SetEnabled(false);
    h_.rt().Find("Camera")->Get<Camera>()->SetEnabled(false);
    h_.Step();
    EXPECT_FALSE(disabled->wasDrawn()) << "no camera, nothing drawn";
}

TEST_P(SceneDraw, DrawCallsGrowWithMeshesNotMaterialsOrObjects) {
    READY();
    h_.LoadFixture([](Runtime& rt) {
        MakeCamera(rt, "Left", {0, 0, -30}).Get<Camera>()->SetViewport({0, 0, 0.5f, 1});
        MakeCamera(rt, "Right", {0, 0, -30}).Get<Camera>()->SetViewport({0.5f, 0, 0.5f, 1});
        std::vector<std::shared_ptr<Material>> mats;
        for (int i = 0; i < 10; ++i) mats.push_back(Material::Make(Color(0.1f * i, 0.5f, 1.0f - 0.1f * i)));
        for (int i = 0; i < 2000; ++i) {
            const Vec3 p{static_cast<float>(i % 50) * 0.4f - 10.0f, static_cast<float>(i / 50 % 40) * 0.4f - 8.0f,
                         static_cast<float>(i / 2000)};
            MakeCube(rt, "Box", p, mats[static_cast<std::size_t>(i * 7 % 10)]).transform().SetLocalScale(Vec3::One() * 0.3f);
        }
        // More materials than the shader holds at once: a second group, a second draw.
        for (int i = 0; i < 70; ++i)
            rt.CreateObject("Ball").Add<MeshRenderer>(Mesh::Sphere(), Material::Make(Color(0.01f * i, 0.2f, 0.3f)));
    });
    h_.Step();
    const RenderStats& s = renderer().stats();
    ASSERT_EQ(s.viewDrawCalls.size(), 2u);
    EXPECT_EQ(s.viewDrawCalls[0], 3);  // cubes; spheres of the first group; spheres of the second
    EXPECT_EQ(s.viewDrawCalls[1], 3);
    EXPECT_EQ(s.objectsDrawn, 4140);
}

// Materials that share a draw keep their own looks: colour, light or none, glow, and a change
// made to one in play.
TEST_P(SceneDraw, MaterialsSharingADrawShowTheirOwnLooks) {
    READY();
    std::shared_ptr<Material> red = Material::Unlit(Color::Red()), glow = Material::Make(Color::Black());
    glow->emission = Color::Blue();
    h_.LoadFixture([&](Runtime& rt) {
        MakeCamera(rt, "Camera", {0, 0, 0});
        MakeCube(rt, "Red", {-1.5f, 0, 5}, red);
        MakeCube(rt, "Glow", {1.5f, 0, 5}, glow);
    });
    h_.Step();
    ASSERT_EQ(renderer().stats().viewDrawCalls.size(), 1u);
    EXPECT_EQ(renderer().stats().viewDrawCalls[0], 1);
    if (GetParam() == Mode::Headless) return;
    render_test::Picture pic = render_test::Grab(h_.rt(), 320, 180);
    EXPECT_TRUE(Near(pic.At(113, 90), Color::Red())) << pic.At(113, 90);
    EXPECT_TRUE(Near(pic.At(207, 90), Color::Blue())) << pic.At(207, 90);
    red->color = Color::Green();
    h_.Step();
    pic = render_test::Grab(h_.rt(), 320, 180);
    EXPECT_TRUE(Near(pic.At(113, 90), Color::Green())) << pic.At(113, 90);
}

// Panels placed in the world write no depth: a nearer one must still cover a farther one the UI
// lists later, and a HUD drawn over the scene stays in sight with a wall nearer than it.
TEST_P(SceneDraw, NearerWorldPanelsCoverFartherOnesAndTheHudCoversTheScene) {
    READY();
    if (GetParam() == Mode::Headless) return;  // a matter of pixels
    auto panel = [](Runtime& rt, const char* name, float z, Color color, int sortOrder, bool overScene) -> GameObject& {
        GameObject& o = rt.CreateObject(name);
        o.transform().SetPosition({0, 0, z});
        o.transform().SetLocalScale(Vec3::One() * 0.002f);
        Canvas& c = o.Add<Canvas>();
        c.space = CanvasSpace::World;
        c.referenceSize = {200, 100};
        c.sortOrder = sortOrder;
        c.overScene = overScene;
        GameObject& back = rt.CreateObject("Back", &o.transform());
        back.Add<UiRect>().Stretch();
        back.Add<Image>().SetColor(color);
        return o;
    };
    GameObject* hud = nullptr;
    GameObject* wall = nullptr;
    h_.LoadFixture([&](Runtime& rt) {
        MakeCamera(rt, "Camera", {0, 0, 0});
        panel(rt, "Near", 2.0f, Color::Blue(), 0, false);
        panel(rt, "Far", 3.0f, Color::Red(), 1, false);  // listed after the nearer one
        hud = &panel(rt, "Hud", 1.0f, Color::Green(), 0, true);
        hud->SetActive(false);
        wall = &MakeCube(rt, "Wall", {0, 0, 0.6f}, Material::Unlit(Color::White())).gameObject();
        wall->transform().SetLocalScale({0.5f, 0.5f, 0.05f});
        wall->SetActive(false);
    });
    h_.Step();
    EXPECT_TRUE(Near(render_test::Grab(h_.rt(), 320, 180).At(160, 90), Color::Blue()));
    wall->SetActive(true);
    h_.Step();
    EXPECT_TRUE(Near(render_test::Grab(h_.rt(), 320, 180).At(160, 90), Color::White()));
    hud->SetActive(true);
    h_.Step();
    EXPECT_TRUE(Near(render_test::Grab(h_.rt(), 320, 180).At(160, 90), Color::Green()));
}

TEST_P(SceneDraw, TintedObjectsShareTheirMaterialsDrawAndShowTheirOwnColours) {
    READY();
    h_.LoadFixture([](Runtime& rt) {
        MakeCamera(rt, "Camera", {0, 0, 0});
        auto white = Material::Unlit(Color::White());
        MakeCube(rt, "Red", {-1.5f, 0, 5}, white).SetTint(Color::Red());
        MakeCube(rt, "Green", {1.5f, 0, 5}, white).SetTint(Color::Green());
    });
    h_.Step();
    ASSERT_EQ(renderer().stats().viewDrawCalls.size(), 1u);
    EXPECT_EQ(renderer().stats().viewDrawCalls[0], 1);
    if (GetParam() == Mode::Headless) return;
    const render_test::Picture pic = render_test::Grab(h_.rt(), 320, 180);
    EXPECT_TRUE(Near(pic.At(113, 90), Color::Red())) << pic.At(113, 90);
    EXPECT_TRUE(Near(pic.At(207, 90), Color::Green())) << pic.At(207, 90);
}

TEST(SplitScreen, HalvesComeFromTheirCamerasWithTheirInsets) {
    testing_support::Harness h_;
    VR_REQUIRE_WINDOW(win, h_.rt(), 320, 180);
    // Each camera looks at its own cube: white on red at the left, green on blue at the right.
    // The viewports leave a gap in the middle, a thin band below and a thicker one above.
    h_.LoadFixture([](Runtime& rt) {
        Camera& left = *MakeCamera(rt, "Left", {0, 0, 0}).Get<Camera>();
        left.SetViewport({0.02f, 0.05f, 0.46f, 0.80f});
        left.SetClearColor(Color::Red());
        Camera& right = *MakeCamera(rt, "Right", {10, 0, 0}).Get<Camera>();
        right.SetViewport({0.52f, 0.05f, 0.46f, 0.80f});
        right.SetClearColor(Color::Blue());
        MakeCube(rt, "White", {0, 0, 3}, Material::Unlit(Color::White()));
        MakeCube(rt, "Green", {10, 0, 3}, Material::Unlit(Color::Green()));
    });
    h_.Step();
    const render_test::Picture pic = render_test::Grab(h_.rt(), 320, 180);
    struct Probe {
        const char* what;
        int x, y;
        Color expected;
    };
    const Probe probes[] = {
        {"left centre: its cube", 80, 81, Color::White()},
        {"left corner: its clear colour", 10, 13, Color::Red()},
        {"right centre: its cube", 240, 81, Color::Green()},
        {"right corner: its clear colour", 310, 150, Color::Blue()},
        {"gap between the halves", 160, 81, Color::Black()},
        {"band below", 80, 4, Color::Black()},
        {"band above", 80, 165, Color::Black()},
        {"left edge inset", 3, 81, Color::Black()},
    };
    for (const Probe& p : probes) EXPECT_TRUE(Near(pic.At(p.x, p.y), p.expected)) << p.what << ": " << pic.At(p.x, p.y);

    // The aspect follows the viewport: the cube's face seen straight on is square.
    auto run = [&](int x, int y, int dx, int dy) {
        int n = 0;
        while (Near(pic.At(x + n * dx, y + n * dy), Color::White())) ++n;
        return n;
    };
    const int wide = run(80, 81, 1, 0) + run(80, 81, -1, 0), tall = run(80, 81, 0, 1) + run(80, 81, 0, -1);
    EXPECT_NEAR(static_cast<float>(wide) / static_cast<float>(tall), 1.0f, 0.1f) << wide << " x " << tall;

    // The PNG holds the same picture with the top row first.
    const std::string file = (std::filesystem::temp_directory_path() / "vr_split_test.png").string();
    ASSERT_EQ(frontend::WritePng(file, pic.width, pic.height, pic.rgba), "");
    int w = 0, hgt = 0, n = 0;
    unsigned char* png = stbi_load(file.c_str(), &w, &hgt, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(hgt, 180);
    for (const Probe& p : probes) {
        const unsigned char* px = png + ((hgt - 1 - p.y) * w + p.x) * 4;
        EXPECT_TRUE(Near(Color(px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f), p.expected)) << "png: " << p.what;
    }
    stbi_image_free(png);
    std::filesystem::remove(file);
}

TEST_P(SceneDraw, StereoShowsBothEyesThroughTheLensesWithMarks) {
    READY(320, 180);
    h_.LoadFixture([](Runtime& rt) {
        MakeCamera(rt, "Head", {0, 0, 0}).Get<Camera>()->SetClearColor(Color::Blue());
        MakeCube(rt, "Ahead", {0, 0, 3}, Material::Unlit(Color::White()));
        // A second camera is not drawn while the stereo view runs.
        MakeCamera(rt, "Other", {0, 0, 0}).Get<Camera>()->SetDepth(5);
    });
    ViewerProfile profile;
    renderer().StartStereo(profile, h_.rt().Find("Head")->Get<Camera>());
    h_.Step();
    EXPECT_EQ(renderer().stats().viewDrawCalls.size(), 2u) << "two eye views, nothing else";
    if (GetParam() == Mode::Headless) return;

    const render_test::Picture pic = render_test::Grab(h_.rt(), 320, 180);
    // The cube sits on each lens centre; the lens centres are mirror images about the middle.
    const auto grid = BuildDistortionGrid(profile, Eye::Left, 160.0f / 180.0f, 2);
    const int lensX = static_cast<int>((grid[4].position.x + 1.0f) * 0.5f * 160.0f);
    EXPECT_TRUE(Near(pic.At(lensX, 90), Color::White())) << pic.At(lensX, 90);
    EXPECT_TRUE(Near(pic.At(319 - lensX, 90), Color::White())) << pic.At(319 - lensX, 90);
    // The picture is pulled in to a barrel: the far corners of each half stay dark, while the
    // clear colour shows between the cube and the edge.
    EXPECT_TRUE(Near(pic.At(1, 1), Color::Black()));
    EXPECT_TRUE(Near(pic.At(lensX, 40), Color::Blue()));
    // The centre marker and the two buttons.
    EXPECT_GT(pic.At(160, 4).r, 0.7f);
    const Rect close = Renderer::CloseButtonRect(320, 180), gear = Renderer::SettingsButtonRect(320, 180);
    EXPECT_GT(pic.At(static_cast<int>(close.Center().x), static_cast<int>(close.Center().y)).r, 0.7f) << "the X crosses there";
    EXPECT_GT(pic.At(static_cast<int>(gear.Center().x + gear.width * 0.3f), static_cast<int>(gear.Center().y)).r, 0.7f)
        << "a tooth of the gear";
    // Shapes, not blocks: the gear has a hole at its hub, the X is open between its arms.
    EXPECT_LT(pic.At(static_cast<int>(gear.Center().x), static_cast<int>(gear.Center().y)).r, 0.3f) << "the gear's hub";
    EXPECT_LT(pic.At(static_cast<int>(close.Center().x + close.width * 0.25f), static_cast<int>(close.Center().y)).r, 0.3f)
        << "between the X's arms";

    renderer().StopStereo();
    h_.Step();
    EXPECT_EQ(renderer().stats().viewDrawCalls.size(), 2u) << "both cameras again";
}

INSTANTIATE_TEST_SUITE_P(Modes, SceneDraw, ::testing::Values(Mode::Headless, Mode::Window),
                         [](const auto& info) { return info.param == Mode::Headless ? "Headless" : "Window"; });

TEST(StereoButtons, PressesCountOnTheFrameTheyBegin) {
    testing_support::Harness h;
    h.rt().screen().SetSize(960, 540);
    h.LoadFixture([](Runtime& rt) { MakeCamera(rt, "Head", {0, 0, 0}); });
    Renderer& r = h.rt().EnsureSubsystem<Renderer>();
    const Vec2 close = Renderer::CloseButtonRect(960, 540).Center();
    const Vec2 gear = Renderer::SettingsButtonRect(960, 540).Center();
    EXPECT_LT(close.x, 480.0f);
    EXPECT_GT(close.y, 270.0f) << "top left";
    EXPECT_GT(gear.x, 480.0f);

    h.input().SetFingerDown(close);
    h.Step();
    EXPECT_FALSE(r.closePressedThisFrame()) << "no buttons outside the stereo view";
    h.input().SetFingerUp();
    h.Step();

    r.StartStereo(ViewerProfile{});
    struct Press {
        Vec2 at;
        bool close, settings;
    };
    for (const Press& p : {Press{close, true, false}, Press{gear, false, true}, Press{{480, 270}, false, false}}) {
        h.input().SetFingerDown(p.at);
        h.Step();
        EXPECT_EQ(r.closePressedThisFrame(), p.close);
        EXPECT_EQ(r.settingsPressedThisFrame(), p.settings);
        h.Step();  // still held: not a new press
        EXPECT_FALSE(r.closePressedThisFrame());
        EXPECT_FALSE(r.settingsPressedThisFrame());
        h.input().SetFingerUp();
        h.Step();
    }
}

// The draw list is kept from frame to frame and patched for what changed. After objects move
// (alone and with a parent), appear, come back, vanish, change material, leave for a culled layer
// and see their material turn see-through, it must draw what a list built fresh for the same
// scene draws: the same objects with the same matrices, in the same order.
namespace {

struct Thing {
    const char* name;
    Vec3 position;
    int material;  // index into the scene's materials
    bool sphere = false;
    const char* parent = nullptr;
    int layer = 0;
};

struct Looks {
    std::vector<std::shared_ptr<Material>> materials;
    explicit Looks(bool glassSeeThrough) {
        materials = {Material::Make(Color::Red(), "red"), Material::Make(Color::Green(), "green"),
                     Material::Make(Color(0.5f, 0.5f, 1.0f), "glass"), Material::Make(Color::Blue(), "blue")};
        if (glassSeeThrough) materials[2]->color.a = 0.5f;
    }
};

MeshRenderer& Make(Runtime& rt, const Thing& t, const Looks& looks, Transform* parent = nullptr) {
    GameObject& o = rt.CreateObject(t.name, parent);
    o.transform().SetPosition(t.position);
    o.SetLayer(t.layer);
    return o.Add<MeshRenderer>(t.sphere ? Mesh::Sphere() : Mesh::Cube(), looks.materials[static_cast<std::size_t>(t.material)]);
}

struct Drawn {
    std::string object, material, mesh;
    Mat4 model;
};
std::vector<Drawn> WhatViewDrew(Runtime& rt) {
    std::vector<Drawn> out;
    for (const DrawnObject& d : rt.EnsureSubsystem<Renderer>().DrawnInView(0))
        out.push_back({d.source->gameObject().name(), d.material->name, d.mesh->name(), d.model});
    return out;
}

void ExpectSameDraws(const std::vector<Drawn>& kept, const std::vector<Drawn>& fresh, const char* when) {
    ASSERT_EQ(kept.size(), fresh.size()) << when;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].object, fresh[i].object) << when << ", draw " << i;
        EXPECT_EQ(kept[i].material, fresh[i].material) << when << ", " << kept[i].object;
        EXPECT_EQ(kept[i].mesh, fresh[i].mesh) << when << ", " << kept[i].object;
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(kept[i].model.Data()[k], fresh[i].model.Data()[k], 1e-4f) << when << ", " << kept[i].object;
    }
}

}  // namespace

TEST(KeptDrawList, DrawsWhatAFreshListDraws) {
    const Vec3 cameraAt{0, 0, 0}, cameraLater{0.5f, 0.2f, -1.0f};
    // The scene as it starts, and as it ends after the changes below.
    const std::vector<Thing> start = {
        {"A0", {-2, 0, 8}, 0},        {"A1", {-1, 1, 8}, 1, true}, {"A2", {0, 0, 8}, 2},
        {"A3", {1, -1, 8}, 0},        {"A4", {2, 0, 8}, 1},        {"A5", {0, 2, 8}, 2, true},
        {"Parent", {0, -2, 8}, 3},    {"Child", {1, -2, 8}, 0, false, "Parent"},
        {"Hidden", {-1, -1, 8}, 1},           {"A6", {1, 1, 8}, 2},
    };
    const std::vector<Thing> end = {
        {"A0", {-2, 0, 8}, 0, false, nullptr, 5},  // off to a layer the camera leaves out
        {"A1", {-1.5f, 1.5f, 9}, 1, true},         // moved
        {"A2", {0, 0, -8}, 2},                     // moved behind the camera
        {"A5", {0, 2, 8}, 1, true},                // given the green material
        {"Parent", {0.5f, -2.5f, 7}, 3},           // moved, with its child
        {"Child", {1.5f, -2.5f, 7}, 0, false, "Parent"},
        {"Hidden", {-1, -1, 8}, 1},                // switched on
        {"A6", {1, 1, 8}, 2},                      // untouched, but its glass turns see-through
        {"N0", {-0.5f, 0.5f, 6}, 0, true},         // new
        {"N1", {3, 3, 9}, 2},                      // new, with the see-through glass
    };

    testing_support::Harness kept;
    Looks keptLooks(false);
    kept.LoadFixture([&](Runtime& rt) {
        MakeCamera(rt, "Camera", cameraAt).Get<Camera>()->SetCullingMask(~(1u << 5));
        Transform* parent = nullptr;
        for (const Thing& t : start) {
            MeshRenderer& m = Make(rt, t, keptLooks, t.parent ? parent : nullptr);
            if (std::string(t.name) == "Parent") parent = &m.transform();
            if (std::string(t.name) == "Hidden") m.SetEnabled(false);
        }
    });
    kept.Step(2);
    Runtime& rt = kept.rt();
    auto at = [&](const char* name) -> GameObject& { return *rt.Find(name); };

    // Moves, alone and through a parent.
    at("A1").transform().SetPosition({-1.5f, 1.5f, 9});
    at("A2").transform().SetPosition({0, 0, -8});
    at("Parent").transform().SetPosition({0.5f, -2.5f, 7});
    kept.Step();
    // Appearing and vanishing.
    Make(rt, end[8], keptLooks);
    at("Hidden").Get<MeshRenderer>()->SetEnabled(true);
    rt.Remove(at("A3"));
    at("A4").SetActive(false);
    kept.Step();
    // A new look, a culled layer, a material turned see-through, a new object with it, a camera
    // that moved.
    at("A5").Get<MeshRenderer>()->SetMaterial(keptLooks.materials[1]);
    at("A0").SetLayer(5);
    keptLooks.materials[2]->color.a = 0.5f;
    Make(rt, end[9], keptLooks);
    at("Camera").transform().SetPosition(cameraLater);
    kept.Step();
    const std::vector<Drawn> afterChanges = WhatViewDrew(rt);
    kept.Step();  // and a frame in which nothing changed draws the same again
    const std::vector<Drawn> afterIdleFrame = WhatViewDrew(rt);

    testing_support::Harness fresh;
    Looks freshLooks(true);
    fresh.LoadFixture([&](Runtime& r) {
        MakeCamera(r, "Camera", cameraLater).Get<Camera>()->SetCullingMask(~(1u << 5));
        Transform* parent = nullptr;
        for (const Thing& t : end) {
            MeshRenderer& m = Make(r, t, freshLooks, t.parent ? parent : nullptr);
            if (std::string(t.name) == "Parent") parent = &m.transform();
        }
    });
    fresh.Step();
    const std::vector<Drawn> freshDraws = WhatViewDrew(fresh.rt());

    ASSERT_FALSE(freshDraws.empty());
    EXPECT_EQ(freshDraws.back().material, "glass") << "see-through objects go last";
    ExpectSameDraws(afterChanges, freshDraws, "after the changes");
    ExpectSameDraws(afterIdleFrame, freshDraws, "a frame later");
    for (const Thing& t : end) {
        const std::string path = t.parent ? std::string(t.parent) + "/" + t.name : t.name;
        EXPECT_EQ(rt.Find(path)->Get<MeshRenderer>()->wasDrawn(), fresh.rt().Find(path)->Get<MeshRenderer>()->wasDrawn())
            << t.name;
    }
}

// A picture like the last is not drawn again (a still menu costs nothing), and every kind of
// change draws anew: a move, a material's look, the camera, a light, the window's size.
TEST(StillPicture, IsDrawnOnceAndAnyChangeDrawsItAgain) {
    testing_support::Harness h;
    VR_REQUIRE_WINDOW(win, h.rt(), 160, 90);
    auto red = Material::Make(Color(1, 0, 0));
    h.LoadFixture([&](Runtime& rt) {
        MakeCamera(rt, "Camera", {0, 0, 0});
        MakeCube(rt, "Cube", {0, 0, 5}, red);
        rt.CreateObject("Sun").Add<Light>();
    });
    Renderer& r = h.rt().EnsureSubsystem<Renderer>();
    h.Step();
    EXPECT_TRUE(r.drewPicture());
    const int calls = r.stats().drawCalls;
    h.Step();
    EXPECT_FALSE(r.drewPicture()) << "nothing changed";
    EXPECT_EQ(r.stats().drawCalls, calls) << "the figures are those of the picture on the screen";
    EXPECT_TRUE(Near(render_test::Grab(h.rt(), 160, 90).At(80, 45), Color(1, 0, 0), 0.35f));

    Runtime& rt = h.rt();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a move", [&] { rt.Find("Cube")->transform().SetPosition({0.5f, 0, 5}); }},
        {"a material's colour", [&] { red->color = Color(0, 1, 0); }},
        {"the camera", [&] { rt.Find("Camera")->transform().SetPosition({0, 0.1f, 0}); }},
        {"the light", [&] { rt.Find("Sun")->Get<Light>()->intensity = 0.5f; }},
        {"the screen's size", [&] { rt.screen().SetSize(150, 90); }},
        {"a redraw asked for", [&] { r.Redraw(); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        h.Step();
        EXPECT_TRUE(r.drewPicture()) << what;
        h.Step();
        EXPECT_FALSE(r.drewPicture()) << "after " << what;
    }
}
