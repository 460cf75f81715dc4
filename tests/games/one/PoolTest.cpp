// Game One's pools: every bullet and bat is made while the scene is built, and a run of play,
// shooting bat after bat, makes and removes no object at all.
#include <gtest/gtest.h>

#include <cmath>

#include "core/AllMaster.h"
#include "engine/runtime/Runtime.h"
#include "games/one/GOneEnemySpawner.h"
#include "games/one/GOneGameController.h"
#include "games/one/GOnePlayerController.h"
#include "games/one/Scenes.h"
#include "tests/games/one/GameOneFixture.h"
#include "tests/support/Harness.h"
#include "vr/LookControl.h"

namespace {

using namespace games::one;

TEST(GameOnePools, TheSceneMakesEveryBulletAndBatAndPlayMakesNone) {
    RegisterGameOneScenes();
    testing_support::Harness h;
    engine::SceneRegistry::Add("LobbyStandIn", [](engine::Runtime& rt) {
        auto& m = rt.CreateObject("AllMaster").Add<core::AllMaster>();
        m.SDK = 1;
        m.SkipLoadingScreen = true;
    });
    h.Load("LobbyStandIn");
    ASSERT_TRUE(h.Load("1.1"));
    EXPECT_EQ(game_one_test::CountObjects(h.rt(), "Bullet"), 25) << "the gun's pool, before the first frame";
    for (int i = 1; i <= 20; ++i) {
        engine::GameObject* bat = h.rt().Find("Bat" + std::to_string(i));
        ASSERT_NE(bat, nullptr) << "bat " << i;
        EXPECT_FALSE(bat->IsActive()) << "bat " << i << " waits in the pool";
    }
    EXPECT_EQ(h.rt().Find("Bat21"), nullptr);

    h.Step();
    const std::size_t objects = h.rt().objectCount();
    auto* pc = h.rt().Find("Player")->Get<GOnePlayerController>();
    auto* spawner = h.rt().Find("EnemySpawner")->Get<GOneEnemySpawner>();
    h.rt().Find("GameController")->Get<GOneGameController>()->StartGame();
    // Turn to the newest bat that still flies, as a player would, for long enough to use every
    // bullet more than once and send more bats than the ring holds.
    int shots = 0;
    for (int frame = 0; frame < 60 * 70 && *GOneEnemySpawner::AllowSpawn; ++frame) {
        for (int i = spawner->Enemies.size() - 1; i >= 0; --i) {
            GOneEnemy* bat = spawner->Enemies[i];
            if (!bat->SelfActive) continue;
            const engine::Vec3 d = bat->transform().position() - pc->View->position();
            const float heading = std::atan2(d.x, d.z) * engine::kRad2Deg;
            const float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::kRad2Deg;
            h.input().SetAttitude(vr::AttitudeForLook(heading, pitch));
            break;
        }
        h.Step();
        shots += pc->timer == 0.0f ? 1 : 0;
        ASSERT_EQ(h.rt().objectCount(), objects) << "frame " << frame;
    }
    EXPECT_GT(shots, 60);
    EXPECT_GT(spawner->EnemyCounter, 25.0f);
    EXPECT_EQ(game_one_test::CountObjects(h.rt(), "Bullet"), 25);
}

}  // namespace
