// What each eye of the phone-mode split screen sees: Game One's HUD in both eyes, wherever the
// head turns, and every game's menus and panels whole within one eye's view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AllMaster.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "games/ten/GTenPlayerController.h"
#include "app/driver/AppMain.h"
#include "engine/text/Labels.h"
#include "tests/support/Harness.h"
#include "vr/LookControl.h"

namespace {

using engine::Vec3;

struct PhoneGame {
    // At an eye inset of 0 unless asked otherwise.
    explicit PhoneGame(const std::string& scene = "1.1", float inset = 0.0f, const std::string& rig = "Player") {
        app::RegisterAppScenes();
        h.prefs().SetFloat("VR_CAM", inset);
        engine::SceneRegistry::Add("LobbyStandIn", [](engine::Runtime& rt) {
            auto& m = rt.CreateObject("AllMaster").Add<core::AllMaster>();
            m.SDK = 1;
            m.SkipLoadingScreen = true;
        });
        h.Load("LobbyStandIn");
        EXPECT_TRUE(h.Load(scene));
        h.rt().screen().SetSize(960, 540);
        h.Step();
        for (const char* eye : {"/Head/LeftEye", "/Head/RightEye"})
            if (engine::GameObject* o = h.rt().Find(rig + eye)) eyes.push_back(o->Get<engine::Camera>());
        EXPECT_EQ(eyes.size(), 2u) << rig;
    }
    // Where a world point falls in an eye's picture: -1 to 1 across and up when it is seen.
    Vec3 InEye(const engine::Camera& eye, Vec3 p) {
        const engine::Mat4 m = eye.projectionMatrix(960, 540) * eye.viewMatrix();
        const engine::Vec4 c = m * engine::Vec4{p.x, p.y, p.z, 1.0f};
        return {c.x / c.w, c.y / c.w, c.w};
    }
    void ExpectSeenByBoth(const std::vector<Vec3>& corners, const std::string& what) {
        for (const engine::Camera* eye : eyes)
            for (Vec3 corner : corners) {
                const Vec3 at = InEye(*eye, corner);
                EXPECT_GT(at.z, 0.0f) << what << " in " << eye->gameObject().name();
                EXPECT_LE(std::abs(at.x), 1.0f) << what << " in " << eye->gameObject().name();
                EXPECT_LE(std::abs(at.y), 1.0f) << what << " in " << eye->gameObject().name();
            }
    }
    testing_support::Harness h;
    std::vector<const engine::Camera*> eyes;
};

// The corners of a HUD item's laid-out rectangle, in the world.
std::vector<Vec3> HudCorners(engine::Runtime& rt, const std::string& path) {
    const engine::Rect r = rt.Find(path)->Get<engine::UiRect>()->rect();
    const engine::Mat4& canvas = rt.Find("Hud")->transform().localToWorld();
    return {canvas.MultiplyPoint({r.xMin(), r.yMin(), 0}), canvas.MultiplyPoint({r.xMax(), r.yMin(), 0}),
            canvas.MultiplyPoint({r.xMin(), r.yMax(), 0}), canvas.MultiplyPoint({r.xMax(), r.yMax(), 0})};
}

TEST(GameOneView, EveryHudItemStandsInBothEyesWhereverTheHeadTurns) {
    PhoneGame g;
    const struct {
        float yaw, pitch;
    } looks[] = {{0, 0}, {95, 20}, {-140, -35}, {30, 70}};
    for (const auto& look : looks) {
        SCOPED_TRACE(std::to_string(look.yaw) + " " + std::to_string(look.pitch));
        g.h.rt().input().SetAttitude(vr::AttitudeForLook(look.yaw, look.pitch));
        g.h.Step();
        g.h.Step();
        for (const char* item : {"Hud/Gems", "Hud/Fps"}) g.ExpectSeenByBoth(HudCorners(g.h.rt(), item), item);
        g.ExpectSeenByBoth({g.h.rt().Find("Player/Head/ScoreLive")->transform().position()}, "the kills");
        // The same place in each eye's view: only the eyes' few centimetres apart tell them apart.
        const Vec3 gems = g.h.rt().Find("Hud/Gems")->transform().position();
        const Vec3 left = g.InEye(*g.eyes[0], gems), right = g.InEye(*g.eyes[1], gems);
        EXPECT_NEAR(left.y, right.y, 1e-3f);
        EXPECT_NEAR(left.x, right.x, 0.15f);
    }
}

// The corners of what a panel draws: the backs of its buttons and panes, and its texts.
std::vector<Vec3> PanelCorners(engine::GameObject& panel) {
    std::vector<Vec3> corners;
    const auto box = [&](const engine::Mat4& m, float x, float y) {
        for (Vec3 c : {Vec3{-x, -y, 0}, Vec3{x, -y, 0}, Vec3{-x, y, 0}, Vec3{x, y, 0}}) corners.push_back(m.MultiplyPoint(c));
    };
    std::vector<engine::GameObject*> open{&panel};
    while (!open.empty()) {
        engine::GameObject* o = open.back();
        open.pop_back();
        if (!o->IsActive()) continue;
        const engine::Mat4& m = o->transform().localToWorld();
        if (auto* s = o->Get<engine::SpriteRenderer>()) box(m, s->size.x * 0.5f, s->size.y * 0.5f);
        if (auto* t = o->Get<engine::WorldTextLabel>(); t && !t->text().empty())
            box(m, t->layout().width * 0.5f, t->layout().height * 0.5f);
        for (engine::Transform* child : o->transform().children()) open.push_back(&child->gameObject());
    }
    return corners;
}

TEST(GameView, EveryMenuAndPanelFitsOneEyeLookingAtItsCentre) {
    const struct Case {
        const char* scene;
        const char* panel;
        const char* rig = "Player";
        void (*show)(engine::Runtime&) = nullptr;  // null: switched on, as its controller does
    } cases[] = {
        {"1.1", "Player/Menu"},        {"1.1", "Player/GameOverMenu"}, {"2.1", "Player/Tutorial"},
        {"2.1", "Player/GameOverUI"},  {"3.1", "Player/MainMenu"},     {"3.1", "Player/GameOverMenu"},
        {"4.1", "LobbyPlayer/LapMenu", "LobbyPlayer"}, {"6.1", "Player/Menu"},        {"6.1", "Player/GameOverMenu"},
        {"7.1", "Player/MainMenu"},    {"7.1", "Player/GameOverMenu"}, {"8.1", "Player/MainMenu"},
        {"8.1", "Player/GameOverMenu"}, 
        {"10.1", "GameOverMenu", "Player",
         [](engine::Runtime& rt) { rt.Find("Player")->Get<games::ten::GTenPlayerController>()->GameOver(); }},
    };
    // The narrowest eye of the inset steps.
    constexpr float kInset = 0.15f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.panel);
        PhoneGame g(c.scene, kInset, c.rig);
        engine::GameObject* panel = g.h.rt().Find(c.panel);
        ASSERT_NE(panel, nullptr);
        g.h.rt().input().SetAttitude(vr::AttitudeForLook(40, 10));
        g.h.Step();
        if (c.show) c.show(g.h.rt());
        else panel->SetActive(true);
        g.h.Step();
        // The gaze held on it, as a player keeps looking at it while the view eases there.
        float yaw = 40, pitch = 10;
        for (int frame = 0; frame < 30; ++frame) {
            ASSERT_EQ(vr::LookAtObject(g.h.rt(), c.panel, yaw, pitch), "");
            g.h.rt().input().SetAttitude(vr::AttitudeForLook(yaw, pitch));
            g.h.Step();
        }
        const std::vector<Vec3> corners = PanelCorners(*panel);
        ASSERT_GE(corners.size(), 4u) << "a back at least";
        g.ExpectSeenByBoth(corners, c.panel);
    }
}

}  // namespace
