// What each eye of the phone-mode split screen sees of Game One: the HUD in both eyes, wherever
// the head turns, and the game-over panel whole within one eye's view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AllMaster.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "games/one/GOnePlayerController.h"
#include "games/one/Scenes.h"
#include "tests/support/Harness.h"
#include "vr/LookControl.h"

namespace {

using engine::Vec3;

struct PhoneGame {
    PhoneGame() {
        games::one::RegisterGameOneScenes();
        engine::SceneRegistry::Add("LobbyStandIn", [](engine::Runtime& rt) {
            auto& m = rt.CreateObject("AllMaster").Add<core::AllMaster>();
            m.SDK = 1;
            m.SkipLoadingScreen = true;
        });
        h.Load("LobbyStandIn");
        EXPECT_TRUE(h.Load("1.1"));
        h.rt().screen().SetSize(960, 540);
        h.Step();
        for (const char* eye : {"Player/Head/LeftEye", "Player/Head/RightEye"})
            eyes.push_back(h.rt().Find(eye)->Get<engine::Camera>());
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

TEST(GameOneView, TheGameOverPanelFitsOneEyeLookingAtItsCentre) {
    PhoneGame g;
    auto* pc = g.h.rt().Find("Player")->Get<games::one::GOnePlayerController>();
    g.h.rt().input().SetAttitude(vr::AttitudeForLook(40, 10));
    g.h.Step();
    pc->GameOver();
    g.h.Step();
    engine::GameObject* panel = g.h.rt().Find("Player/GameOverMenu");
    ASSERT_TRUE(panel->IsActive());
    float yaw = 40, pitch = 10;
    ASSERT_EQ(vr::LookAtObject(g.h.rt(), "Player/GameOverMenu", yaw, pitch), "");
    g.h.rt().input().SetAttitude(vr::AttitudeForLook(yaw, pitch));
    g.h.Step();
    g.h.Step();
    std::vector<Vec3> corners;
    std::vector<engine::SpriteRenderer*> sprites;
    std::vector<engine::GameObject*> open{panel};
    while (!open.empty()) {
        engine::GameObject* o = open.back();
        open.pop_back();
        if (!o->IsActive()) continue;
        if (auto* s = o->Get<engine::SpriteRenderer>()) {
            const engine::Mat4& m = o->transform().localToWorld();
            const float x = s->size.x * 0.5f, y = s->size.y * 0.5f;
            for (Vec3 c : {Vec3{-x, -y, 0}, Vec3{x, -y, 0}, Vec3{-x, y, 0}, Vec3{x, y, 0}}) corners.push_back(m.MultiplyPoint(c));
        }
        for (engine::Transform* child : o->transform().children()) open.push_back(&child->gameObject());
    }
    ASSERT_GE(corners.size(), 16u) << "the four buttons at least";
    g.ExpectSeenByBoth(corners, "the game-over panel");
}

}  // namespace
